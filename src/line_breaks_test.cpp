#include "line_breaks.h"

#include <gtest/gtest.h>

namespace {

// Every way of parting a text in two gives the breaks of the whole; CR LF parted counts once.
template <typename TUnit>
void ExpectPartsGiveTheWhole(std::basic_string_view<TUnit> Text,
                             std::basic_string_view<TUnit> Expected) {
  for (size_t cut = 0; cut <= Text.size(); ++cut) {
    TBasicLineBreaks<TUnit> breaks;
    std::basic_string<TUnit> out;
    breaks.Normalize(Text.substr(0, cut), out);
    breaks.Normalize(Text.substr(cut), out);
    breaks.Finish(out);
    EXPECT_EQ(out, Expected) << "cut at " << cut;
  }
}

TEST(LineBreaks, EveryKindOfBreakBecomesCrLfWhereverThePiecesEnd) {
  // Long enough for the blocks that are passed over whole.
  const std::string line = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string text = line + "\r\n" + line + "\r\r\n" + line + "\n\r" + line + "\n" + line;
  const std::string expected = line + "\r\n" + line + "\r\n\r\n" + line + "\r\n\r\n" + line +
                               "\r\n" + line + "\r\n";
  ExpectPartsGiveTheWhole<char>(text, expected);
  const std::u16string wide(text.begin(), text.end()), wideExpected(expected.begin(), expected.end());
  ExpectPartsGiveTheWhole<char16_t>(wide, wideExpected);
  ExpectPartsGiveTheWhole<char>("\r", "\r\n");
  ExpectPartsGiveTheWhole<char>("", "");
}

}  // namespace
