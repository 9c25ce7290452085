/*
 * Uppercases UTF-16 text in place, each code unit mapped to exactly one unit through a lookup
 * table.
 */
#include "platform.h"

void OsUpperCase(char16_t* text, size_t length) {
  const char16_t* table = OsUpperCaseTable();
  // Any char16_t value is a valid index into the 65536-entry table.
  for (size_t i = 0; i < length; ++i) text[i] = table[text[i]];
}
