/*
 * Tests DecodeCharset and EncodeCharset through iconv. The cases cover a single-byte set, bytes
 * that are no character, a character the set lacks and a set name iconv does not know. Decoded and
 * Encoded wrap the appending calls so each one returns a fresh string.
 */
#include "charset_codec_posix.h"

#include <gtest/gtest.h>

namespace {

std::u16string Decoded(const char* Charset, std::string_view Bytes) {
  std::u16string text;
  DecodeCharset(Charset, Bytes, text);
  return text;
}

std::string Encoded(const char* Charset, std::u16string_view Text) {
  std::string bytes;
  EncodeCharset(Charset, Text, bytes);
  return bytes;
}

TEST(CharsetCodec, DecodesAndEncodesASingleByteSet) {
  EXPECT_EQ(u"\u00C4 \u20AC", Decoded("CP1252", "\xC4 \x80"));
  EXPECT_EQ("\xC4 \x80", Encoded("CP1252", u"\u00C4 \u20AC"));
}

TEST(CharsetCodec, KeepsBytesThatAreNoCharacter) {
  // 0x81 is undefined in CP1252; in Shift JIS 0x82 needs a second byte that is missing here.
  for (const auto& [charset, bytes] : {std::pair{"CP1252", std::string("a\x81z")},
                                       std::pair{"SHIFT_JIS", std::string("\x82\xA0x\x82")}}) {
    const std::u16string text = Decoded(charset, bytes);
    // The round trip must give back exactly the input bytes, which means each escaped byte returns
    // unchanged.
    EXPECT_EQ(bytes, Encoded(charset, text)) << charset;
  }
  EXPECT_EQ(u"a\xDC81z", Decoded("CP1252", "a\x81z"));
}

TEST(CharsetCodec, ACharacterTheSetLacksBecomesAQuestionMark) {
  // U+1F600 takes two UTF-16 units but is one character, so it must give one '?', not two.
  EXPECT_EQ("a?b?", Encoded("CP1252", u"a\u4E00b\U0001F600"));
}

TEST(CharsetCodec, AnUnknownSetPassesAsciiAndEscapesTheRest) {
  EXPECT_EQ(u"a\xDCC4", Decoded("NO-SUCH-SET", "a\xC4"));
  // U+DCC4 goes back to byte 0xC4 even without a converter, while U+00C4 is not ASCII and becomes
  // '?'.
  EXPECT_EQ("a\xC4?", Encoded("NO-SUCH-SET", u"a\xDCC4\u00C4"));
}

}  // namespace
