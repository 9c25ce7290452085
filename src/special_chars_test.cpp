#include "special_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(DecodeSpecialChars, Cases) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      // Without a caret nothing changes.
      {u"", u""},
      {u"ab 12 cd", u"ab 12 cd"},
      // Letters in either case.
      {u"^a^A", u"\r\n\r\n"},
      {u"^T^t", u"\t\t"},
      {u"x^by^B", u"x\fy\f"},
      // Codes.
      {u"^32", u" "},
      {u"^65^66", u"AB"},
      {u"^255", u"\u00FF"},
      {u"^228", u"ä"},
      {u"^1", u"\x01"},
      {u"^2550", u"\u00FF0"},
      {u"^256", u"\x19"
                u"6"},
      {u"^1234", u"{4"},
      {u"^300", u"\x1E"
                u"0"},
      {u"^0", u"^0"},
      {u"^01", u"^01"},
      // Carets.
      {u"^^", u"^"},
      {u"^^^", u"^^"},
      {u"^^^^", u"^^"},
      {u"^^a", u"^a"},
      {u"^^12", u"^12"},
      {u"^^^a", u"^\r\n"},
      {u"^^ x", u"^ x"},
      {u"a^ b", u"a^ b"},
      {u"abc^", u"abc^"},
      {u"^x", u"^x"},
      // A unit made by a code pass takes part in the lower code passes, never in the letter passes.
      {u"^9465", u"A"},
      {u"^94a", u"^a"},
      {u"^^^65", u"^A"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DecodeSpecialChars(text), expected);
}

}  // namespace
