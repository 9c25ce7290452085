/*
 * Checks the platform uppercase table and in-place uppercasing: each UTF-16 unit maps to one unit,
 * so ß, digits, punctuation, NUL and surrogates keep their value.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace {

TEST(UpperCase, MapsEachUnitToItsOwnUppercaseUnit) {
  const char16_t* table = OsUpperCaseTable();
  const std::vector<std::pair<char16_t, char16_t>> pairs = {
      {u'a', u'A'}, {u'z', u'Z'}, {u'A', u'A'}, {u'ä', u'Ä'}, {u'ö', u'Ö'}, {u'ü', u'Ü'},
      {u'é', u'É'}, {u'ß', u'ß'}, {u'ω', u'Ω'}, {u'я', u'Я'}, {u'1', u'1'}, {u'@', u'@'},
      {u'{', u'{'}, {u'\0', u'\0'}};
  for (const auto& [unit, upper] : pairs) EXPECT_EQ(table[unit], upper) << int(unit);
  // Every surrogate must map to itself so that pairs survive unit-by-unit mapping.
  for (char16_t unit = 0xD800; unit <= 0xDFFF; ++unit) ASSERT_EQ(table[unit], unit) << int(unit);
}

TEST(UpperCase, InPlaceKeepsTheLengthAndMapsUnitByUnit) {
  std::u16string text = u"Straße, äpfel 1\U00010428\U0001F600";
  OsUpperCase(text.data(), text.size());
  // The supplementary letter and emoji stay unchanged, since pairs are not mapped as characters.
  EXPECT_EQ(text, u"STRAßE, ÄPFEL 1\U00010428\U0001F600");
}

}  // namespace
