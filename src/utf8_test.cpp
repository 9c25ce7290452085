/*
 * Tests the UTF-8 and UTF-16 conversions: strict decoding rejects malformed forms, escaped
 * decoding then encoding gives back arbitrary bytes, unpaired surrogates become the replacement,
 * and decoding pieces cut by Utf8PieceEnd matches decoding the whole.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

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
  // The NUL, the encoded surrogate, the cut sequence and the trailing stray continuation byte must
  // all come back as the same bytes.
  DecodeUtf8Escaped(bytes, text);
  std::string back;
  EncodeUtf8(text, back);
  EXPECT_EQ(bytes, back);
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacement) {
  std::string bytes;
  // Neither surrogate lies in U+DC80..U+DCFF, so both become the default '?' instead of an escaped
  // byte.
  EncodeUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), bytes);
  EXPECT_EQ("a?b?", bytes);
}

// Decoding in pieces cut where Utf8PieceEnd says gives what decoding the whole gives, however
// valid and invalid sequences meet the cuts.
TEST(Utf8, PiecesDecodeAsTheWhole) {
  // Complete sequences mixed with a stray continuation, a lone lead and a cut 4-byte lead make
  // cuts land inside and between valid and invalid sequences.
  const std::string parts[] = {"a", "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                               "\x80", "\xc3", "\xf0\x9f", "\xff", "\r\n"};
  std::mt19937 random(5);
  // Limits start at 4, the smallest Utf8PieceEnd accepts.
  std::uniform_int_distribution<size_t> part(0, std::size(parts) - 1), limit(4, 9);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int i = 0; i < 12; ++i) bytes += parts[part(random)];
    std::u16string whole;
    DecodeUtf8Escaped(bytes, whole);
    std::u16string pieces;
    for (std::string_view rest = bytes; !rest.empty();) {
      const std::string_view piece = rest.substr(0, Utf8PieceEnd(rest, limit(random)));
      ASSERT_FALSE(piece.empty());
      rest.remove_prefix(piece.size());
      // One unit per byte is the most DecodeUtf8Escaped can write.
      std::u16string units(piece.size(), u'\0');
      pieces.append(units.data(), DecodeUtf8Escaped(piece, units.data()));
    }
    ASSERT_EQ(pieces, whole) << testing::PrintToString(bytes);
    EXPECT_EQ(IsValidUtf8(bytes), DecodeUtf8Strict(bytes, whole));
  }
}

}  // namespace
