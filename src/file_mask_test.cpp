#include "file_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMask, MatchesAsTheWindowsSearchDoes) {
  struct TCase {
    std::u16string_view Name, Mask;
    bool Matches;
  };
  const TCase cases[] = {
      {u"readme", u"*.*", true},  // "*.*" also takes names without a point
      {u".profile", u"*", true},
      {u"a.txt", u"*.TXT", true},  // letters without regard to case
      {u"\u00C4pfel.txt", u"\u00E4*", true},
      {u"a.txt.bak", u"*.txt", false},
      {u"abc", u"a?c", true},
      {u"ac", u"a?c", false},
      {u"abbbc.h", u"a*b*c.?", true},  // a star gives characters back when the rest fails
      {u"abcbd", u"*b?", true},
      {u"abc", u"abc*", true},
      {u"abc", u"ab", false},
      {u"name", u"name", true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Matches, MatchesMask(c.Name, c.Mask))
        << std::string(c.Name.begin(), c.Name.end()) << " / "
        << std::string(c.Mask.begin(), c.Mask.end());
}

}  // namespace
