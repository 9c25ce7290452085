/*
 * The expected output bytes are the text in UTF-8, and beeps are countable.
 */
#include "test_output_bytes.h"
#include "utf8.h"

std::string OutputBytes(std::u16string_view Text) {
  std::string Bytes;
  EncodeUtf8(Text, Bytes);
  return Bytes;
}

bool BeepsAreCounted() { return true; }
