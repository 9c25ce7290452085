#include "path_text_posix.h"

#include <gtest/gtest.h>

namespace {

TEST(PathText, Utf8BothWays) {
  const std::pair<std::u16string, std::string> Cases[] = {
      {u"", ""},
      {u"a/b\\c", "a/b\\c"},
      {u"\u00e4\u00df", "\xc3\xa4\xc3\x9f"},
      {u"\u20ac", "\xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
  };
  for (const auto& [Text, Bytes] : Cases) {
    EXPECT_EQ(OsPath(Text), Bytes);
    EXPECT_EQ(FromOsPath(Bytes), Text);
  }
}

TEST(PathText, BytesThatAreNoUtf8SurviveTheRoundTrip) {
  const std::pair<std::string, std::u16string> Cases[] = {
      {"a\xff", u"a\xdcff"},
      {"\xc3", u"\xdcc3"},                         // cut short at the end
      {"\xc3x", u"\xdcc3x"},                       // cut short by an ASCII byte
      {"\xc0\xaf", u"\xdcc0\xdcaf"},               // overlong '/'
      {"\xed\xa0\x80", u"\xdced\xdca0\xdc80"},     // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},  // above U+10FFFF
  };
  for (const auto& [Bytes, Text] : Cases) {
    EXPECT_EQ(FromOsPath(Bytes), Text) << testing::PrintToString(Bytes);
    EXPECT_EQ(OsPath(FromOsPath(Bytes)), Bytes) << testing::PrintToString(Bytes);
  }
  // A lone surrogate that did not come from a byte has no UTF-8 form of its own.
  EXPECT_EQ(OsPath(u"a\xd800z"), "a\xef\xbf\xbdz");
}

}  // namespace
