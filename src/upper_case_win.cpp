// The uppercase table from the system's character mapping.
#include <windows.h>

#include <array>

#include "platform.h"

namespace {

std::array<char16_t, 65536> BuildTable() {
  std::array<wchar_t, 65536> units{};
  for (size_t unit = 0; unit < units.size(); ++unit) units[unit] = static_cast<wchar_t>(unit);
  // Two runs that hold no surrogate code unit, so that every unit is mapped on its own and the
  // surrogates keep their value; the NUL at 0 is left out as well.
  CharUpperBuffW(units.data() + 1, 0xD800 - 1);
  CharUpperBuffW(units.data() + 0xE000, 0x10000 - 0xE000);
  std::array<char16_t, 65536> table{};
  for (size_t unit = 0; unit < table.size(); ++unit)
    table[unit] = static_cast<char16_t>(units[unit]);
  return table;
}

}  // namespace

const char16_t* OsUpperCaseTable() {
  static const std::array<char16_t, 65536> table = BuildTable();
  return table.data();
}
