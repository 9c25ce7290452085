/*
 * Tests how TParamClass sorts argument lists into file arguments and switches, and the helpers
 * that build those lists. Command-line tails go through CutCommandLine, JoinArguments and
 * CutJoinedText, as the program would handle them. Each list then goes to TParamClass, mostly with
 * '/' as the only switch character and uppercasing on. The results are read back through the
 * 1-based accessors.
 */
#include "lu_parameter.h"

#include <gtest/gtest.h>

#include "command_line.h"

namespace {

using List = std::vector<std::u16string>;

// Walks indexes 1 to DateienCount, because the accessors count from 1.
List FileArguments(const TParamClass& Params) {
  List Result;
  for (int32_t I = 1; I <= Params.DateienCount(); ++I) Result.push_back(Params.Dateien(I));
  return Result;
}

List Switches(const TParamClass& Params) {
  List Result;
  for (int32_t I = 1; I <= Params.ParameterCount(); ++I) Result.push_back(Params.Parameter(I));
  return Result;
}

// The argument list the program makes of a command line, as far as it does not depend on the
// process: cut, joined and split at "|".
List ArgumentListOf(std::u16string_view Tail) {
  return CutJoinedText(JoinArguments(CutCommandLine(u"prog " + std::u16string(Tail))));
}

struct SortCase {
  std::u16string Tail;
  List Dateien;
  List Parameter;
};

// Worked case: in "c:/temp/x.txt" a switch starts at each '/' and ends at the next one, so "c:" is
// a file argument and 't' and 'x' are uppercased into "/Temp" and "/X.txt". In "//g" the first '/'
// ends at once, which leaves the lone switch "/".
TEST(ParamClass, SortsCommandLinesAsTheProgramCreatesIt) {
  const SortCase Cases[] = {
      {u"x.txt alt neu /g /V", {u"x.txt", u"alt", u"neu"}, {u"/G", u"/V"}},
      {u"\"a b\" /G/V c d", {u"a b", u"c", u"d"}, {u"/G", u"/V"}},
      {u"-G", {u"-G"}, {}},
      {u"a/b c d", {u"a", u"c", u"d"}, {u"/B"}},
      {u"x.txt alt neu/v", {u"x.txt", u"alt", u"neu"}, {u"/V"}},
      {u"c:/temp/x.txt alt neu", {u"c:", u"alt", u"neu"}, {u"/Temp", u"/X.txt"}},
      {u"/?", {}, {u"/?"}},
      {u"/help", {}, {u"/Help"}},
      {u"/gv", {}, {u"/Gv"}},
      {u"x.txt alt neu /", {u"x.txt", u"alt", u"neu"}, {u"/"}},
      {u"x.txt alt neu //g", {u"x.txt", u"alt", u"neu"}, {u"/", u"/G"}},
      {u"x.txt \"alt /h\" neu", {u"x.txt", u"alt", u"neu"}, {u"/H"}},
      {u"\"/ g\"", {}, {u"/ g"}},
      {u"x.txt \" alt \" \"\"", {u"x.txt", u"alt"}, {}},
      {u"x.txt \"alt|neu\" z", {u"x.txt", u"alt", u"neu", u"z"}, {}},
      {u"/\u00e4", {}, {u"/\u00c4"}},  // the letter is uppercased by the system's rules
  };
  for (const SortCase& Case : Cases) {
    const TParamClass Params(ArgumentListOf(Case.Tail), TCharSet{u'/'}, true);
    EXPECT_EQ(FileArguments(Params), Case.Dateien) << testing::PrintToString(Case.Tail);
    EXPECT_EQ(Switches(Params), Case.Parameter) << testing::PrintToString(Case.Tail);
  }
  // An empty command line gives an empty list; the class would read the process arguments then.
  EXPECT_TRUE(ArgumentListOf(u"").empty());
}

TEST(ParamClass, GivenListIsSortedWithoutSplittingOrPriorTrimming) {
  // A given list is not cut at "|": " a|b " is only trimmed, and "\t" trims to blank and is
  // dropped.
  const TParamClass Params({u"x", u"/v", u" a|b ", u"\t"}, TCharSet{u'/'}, true);
  EXPECT_EQ(FileArguments(Params), (List{u"x", u"a|b"}));
  EXPECT_EQ(Switches(Params), (List{u"/V"}));
}

TEST(ParamClass, SwitchCharactersAndUppercasingComeFromTheCreator) {
  const TParamClass Lower({u"a/g"}, TCharSet{u'/'}, false);
  EXPECT_EQ(FileArguments(Lower), (List{u"a"}));
  EXPECT_EQ(Switches(Lower), (List{u"/g"}));

  // Both '/' and '-' start switches here, so "a-b" splits as "a" plus "-B".
  const TParamClass Dash({u"a-b", u"c/d"}, TCharSet{u'/', u'-'}, true);
  EXPECT_EQ(FileArguments(Dash), (List{u"a", u"c"}));
  EXPECT_EQ(Switches(Dash), (List{u"-B", u"/D"}));

  // A set holds codes up to 255 only: U+012F shares its low byte with '/' and is no member.
  const TParamClass Wide({u"a\u012Fb", u"c\u00A7d"}, TCharSet{u'/', u'\u00A7', u'\u012F'}, true);
  EXPECT_EQ(FileArguments(Wide), (List{u"a\u012Fb", u"c"}));
  EXPECT_EQ(Switches(Wide), (List{u"\u00A7D"}));
}

TEST(ParamClass, IndexOutOfRangeGivesEmptyText) {
  const TParamClass Params({u"x", u"y"}, TCharSet{u'/'}, true);
  EXPECT_EQ(Params.Dateien(1), u"x");
  EXPECT_EQ(Params.Dateien(2), u"y");
  // Index 0, negative indexes and indexes past the count all give empty text, even at the int32
  // extremes.
  for (const int32_t Index : {0, -1, 3, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(Params.Dateien(Index), u"") << Index;
    EXPECT_EQ(Params.Parameter(Index), u"") << Index;
  }
  // No switches were given, so even index 1 is out of range.
  EXPECT_EQ(Params.Parameter(1), u"");
}

TEST(ArgumentList, TrimRemovesCodesUpTo32Only) {
  EXPECT_EQ(Trim(u"\t \x01 a b \r\n\x1f"), u"a b");
  // NUL has code 0, within 0 to 32, so it is trimmed like a space.
  EXPECT_EQ(Trim(std::u16string(u"\0x\0", 3)), u"x");
  // U+00A0 is above 32, so it stays, even though it is a space in Unicode.
  EXPECT_EQ(Trim(u"\u00a0a\u00a0"), u"\u00a0a\u00a0");
  EXPECT_EQ(Trim(u" \t "), u"");
}

TEST(ArgumentList, GivenTextIsCutWithoutLookingAtTheProcess) {
  EXPECT_EQ(JoinCommandLine(u"a|b"), u"a|b");
  // A non-empty text is only cut: the empty runs around and between "|" give no arguments, and the
  // process arguments are not read.
  EXPECT_TRUE(SplitArguments(u"||").empty());
  EXPECT_EQ(SplitArguments(u"a"), (List{u"a"}));
  EXPECT_EQ(SplitArguments(u"|a||b c|"), (List{u"a", u"b c"}));
}

}  // namespace
