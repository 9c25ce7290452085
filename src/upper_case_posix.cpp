// The uppercase table from the C library's Unicode locale.
#include <locale.h>
#include <wctype.h>

#include <array>

#include "platform.h"

namespace {

bool IsSurrogate(wint_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

std::array<char16_t, 65536> BuildTable() {
  std::array<char16_t, 65536> table{};
  for (size_t unit = 0; unit < table.size(); ++unit) table[unit] = static_cast<char16_t>(unit);
  locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (unicode == locale_t{}) {
    // Without the Unicode locale only the ASCII letters have a mapping we can be sure of.
    for (char16_t letter = u'a'; letter <= u'z'; ++letter)
      table[letter] = static_cast<char16_t>(letter - u'a' + u'A');
    return table;
  }
  for (size_t unit = 0; unit < table.size(); ++unit) {
    const wint_t code = static_cast<wint_t>(unit);
    if (IsSurrogate(code)) continue;
    const wint_t upper = towupper_l(code, unicode);
    // One code unit for one: a mapping out of the basic plane or onto a surrogate is not taken.
    if (upper <= 0xFFFF && !IsSurrogate(upper)) table[unit] = static_cast<char16_t>(upper);
  }
  freelocale(unicode);
  return table;
}

}  // namespace

const char16_t* OsUpperCaseTable() {
  static const std::array<char16_t, 65536> table = BuildTable();
  return table.data();
}
