#include "utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, StrictDecodingRejectsEveryInvalidForm) {
  const char* invalid[] = {
      "\x80",              // continuation without lead
      "\xc3",              // cut short
      "\xc0\xaf",          // overlong
      "\xe0\x80\xaf",      // overlong
      "\xed\xa0\x80",      // surrogate
      "\xf4\x90\x80\x80",  // beyond U+10FFFF
      "\xfe",
  };
  for (const char* bytes : invalid) {
    std::u16string text;
    EXPECT_FALSE(DecodeUtf8Strict(bytes, text)) << bytes;
  }
  std::u16string text;
  ASSERT_TRUE(DecodeUtf8Strict("a\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", text));
  EXPECT_EQ(u"aä€\U0001F600", text);
}

TEST(Utf8, EscapedBytesComeBackUnchanged) {
  const std::string bytes = std::string("ok \xc3\xa4 \xff\xfe \xed\xa0\x80 \xc3 ", 17) +
                            std::string(1, '\0') + "\xf0\x9f\x98\x80\x80";
  std::u16string text;
  DecodeUtf8Escaped(bytes, text);
  std::string back;
  EncodeUtf8(text, back);
  EXPECT_EQ(bytes, back);
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacement) {
  std::string bytes;
  EncodeUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), bytes);
  EXPECT_EQ("a?b?", bytes);
}

}  // namespace
