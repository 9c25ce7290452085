#include "command_line.h"

#include <gtest/gtest.h>

#include "lu_parameter.h"

namespace {

using List = std::vector<std::u16string>;

struct CutCase {
  std::u16string Tail;    // what follows the program's path
  List Cut;               // the process arguments
  std::u16string Joined;  // JoinArguments of them
  List Split;             // the argument list made of the joined text
};

TEST(CommandLine, CutJoinAndSplit) {
  const CutCase Cases[] = {
      {u"", {}, u"", {}},
      {u"a  b\tc", {u"a", u"b", u"c"}, u"a|b|c", {u"a", u"b", u"c"}},
      {u"\"a b\" c", {u"a b", u"c"}, u"a b|c", {u"a b", u"c"}},
      {u"\" a \" b", {u" a ", u"b"}, u"a|b", {u"a", u"b"}},
      {u"\"\" b", {u"b"}, u"b", {u"b"}},
      {u"x \"\"", {u"x"}, u"x", {u"x"}},
      {u"a \" \" b", {u"a", u" ", u"b"}, u"a|b", {u"a", u"b"}},
      {u"a \" \"", {u"a", u" "}, u"a|", {u"a"}},
      {u"\"x|y\" z", {u"x|y", u"z"}, u"x|y|z", {u"x", u"y", u"z"}},
      {u"\"|x||y|\"", {u"|x||y|"}, u"|x||y|", {u"x", u"y"}},
      {u"\"x | y\"", {u"x | y"}, u"x | y", {u"x ", u" y"}},
      {u"a\"b c\"d", {u"ab cd"}, u"ab cd", {u"ab cd"}},
      {u"\"ab\"\"cd\"", {u"abcd"}, u"abcd", {u"abcd"}},
      {u"\"a b", {u"a b"}, u"a b", {u"a b"}},
      {u"a\\\"b c\"", {u"a\\b c"}, u"a\\b c", {u"a\\b c"}},
      // Quoted control characters belong to the argument; unquoted ones separate like blanks.
      {u"\"a\tb\" \x01 c", {u"a\tb", u"c"}, u"a\tb|c", {u"a\tb", u"c"}},
      // Pairs of quotes are dropped again and again at the start of an argument.
      {u"\"\"\"\"x \"\"\"y\"", {u"x", u"y"}, u"x|y", {u"x", u"y"}},
      // A lone quote at the end opens an empty stretch: an empty argument ends the counting.
      {u"a \"", {u"a"}, u"a", {u"a"}},
      // Characters above the ASCII range are ordinary, the no-break space included.
      {u"\u00e4\u00a0\u00df \u20ac", {u"\u00e4\u00a0\u00df", u"\u20ac"}, u"\u00e4\u00a0\u00df|\u20ac",
       {u"\u00e4\u00a0\u00df", u"\u20ac"}},
  };
  for (const CutCase& Case : Cases) {
    const List Cut = CutCommandLine(u"prog.exe " + Case.Tail);
    EXPECT_EQ(Cut, Case.Cut) << "command line tail: " << testing::PrintToString(Case.Tail);
    const std::u16string Joined = JoinArguments(Cut);
    EXPECT_EQ(Joined, Case.Joined) << testing::PrintToString(Case.Tail);
    EXPECT_EQ(CutJoinedText(Joined), Case.Split) << testing::PrintToString(Case.Tail);
  }
}

TEST(CommandLine, ProgramPathIsCutByTheSameRulesAndNotCounted) {
  const std::pair<std::u16string, List> Cases[] = {
      {u"\"C:\\Program Files\\Tauscher.exe\" a b", {u"a", u"b"}},
      {u"C:\\Tools\\Tauscher.exe", {}},
      {u"  \"C:\\a b\\T.exe\"x y", {u"y"}},  // the quoted stretch and x are one path
      {u"", {}},
      {u"\"\"", {}},
      {u"T.exe\t\r\n x", {u"x"}},
  };
  for (const auto& [Line, Expected] : Cases)
    EXPECT_EQ(CutCommandLine(Line), Expected) << testing::PrintToString(Line);
}

}  // namespace
