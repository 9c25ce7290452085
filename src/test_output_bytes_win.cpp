/*
 * Each unit below 0x100 becomes the byte of that value, any other '?'.
 */
#include "test_output_bytes.h"

std::string OutputBytes(std::u16string_view Text) {
  std::string Bytes;
  for (const char16_t C : Text) Bytes += C < 0x100 ? static_cast<char>(C) : '?';
  return Bytes;
}

bool BeepsAreCounted() { return false; }
