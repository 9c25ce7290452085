/*
 * Unit tests of CheckArguments with argument lists built directly, without a process command line.
 * Each test runs with a temporary folder holding sub/x.txt as the working folder, so relative
 * paths resolve there. The fixture captures console output in FOutput and uses a default
 * ConsoleInfo. TearDown restores the console and the working folder. Check clears the output and
 * JobSettings before every case, so one case cannot affect the next.
 */
#include "check_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "job_settings.h"
#include "lu_konsole.h"
#include "lu_parameter.h"
#include "test_help_text.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const std::u16string kSep(1, static_cast<char16_t>(fs::path::preferred_separator));
const std::u16string kMissingArguments =
    u"Es müssen Indatei, Such- und Ersetzungsstring angegeben werden!\r\n";

// A path as a user writes it on the command line, where '/' would start a switch.
std::u16string Backslashed(std::u16string Path) {
  for (char16_t& C : Path)
    if (C == u'/') C = u'\\';
  return Path;
}

// In a folder holding sub/x.txt, with the console captured and no window to page in.
class CheckArgs : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(FTemp / "sub");
    WriteBytes(FTemp / "sub/x.txt", "x");
    FOld = fs::current_path();
    // The old working folder is saved before switching, so TearDown can go back to it.
    fs::current_path(FTemp.Path());
    FSavedInfo = ConsoleInfo;
    ConsoleInfo = TConsoleInfo{};
    SetConsoleCapture(&FOutput);
  }
  void TearDown() override {
    // TearDown undoes SetUp in reverse order; capture is switched off before FOutput is destroyed.
    SetConsoleCapture(nullptr);
    ConsoleInfo = FSavedInfo;
    fs::current_path(FOld);
  }

  bool Check(const TArgumentList& Arguments) {
    FOutput.clear();
    JobSettings = TJobSettings{};
    return CheckArguments(TParamClass(Arguments, TCharSet{u'/'}, true));
  }
  std::u16string T() const { return FTemp.Path().u16string(); }

  TempFolder FTemp;
  fs::path FOld;
  TConsoleInfo FSavedInfo;
  std::u16string FOutput;
};

TEST_F(CheckArgs, HelpAndArgumentErrors) {
  const std::u16string Help = ::HelpScreen(ProgramFileName());
  // "/?" wins even over a wrong argument count. "/help" is an unknown switch, not help. In the
  // last case "/G" is valid, but four file arguments remain.
  const std::pair<TArgumentList, std::u16string> Cases[] = {
      {{u"/?"}, Help},
      {{u"/h"}, Help},
      {{u"/?", u"a"}, Help},  // help wins over a wrong number of arguments
      {{u"/?", u"/x"}, Help},
      {{u"/x"}, Beeped(Help + u"Der Parameter \"/X\" existiert nicht!\r\n")},
      {{u"/x", u"/?"}, Beeped(Help + u"Der Parameter \"/X\" existiert nicht!\r\n")},
      {{u"/Gx"}, Beeped(Help + u"Der Parameter \"/Gx\" existiert nicht!\r\n")},
      {{u"/"}, Beeped(Help + u"Der Parameter \"/\" existiert nicht!\r\n")},
      {{u"/G", u"/help"}, Beeped(Help + u"Der Parameter \"/Help\" existiert nicht!\r\n")},
      {{u"c:/temp/x.txt", u"a", u"b"}, Beeped(Help + u"Der Parameter \"/Temp\" existiert nicht!\r\n")},
      {{u"a", u"b"}, Beeped(Help + kMissingArguments)},
      {{u"a", u"b", u"c", u"d"}, Beeped(Help + kMissingArguments)},
      {{u"a", u"b", u"c", u"/G", u"d"}, Beeped(Help + kMissingArguments)},
  };
  for (const auto& [Arguments, Output] : Cases) {
    EXPECT_FALSE(Check(Arguments)) << testing::PrintToString(Arguments);
    EXPECT_EQ(FOutput, Output) << testing::PrintToString(Arguments);
  }
}

TEST_F(CheckArgs, SwitchesAndStringsReachTheJobSettings) {
  ASSERT_TRUE(Check({u"*.txt", u"Gesucht^a", u"Ersetzt^b"}));
  EXPECT_FALSE(JobSettings.CaseSensitive);
  EXPECT_FALSE(JobSettings.WithSubfolders);
  EXPECT_EQ(JobSettings.SearchText, u"Gesucht^a");
  EXPECT_EQ(JobSettings.ReplaceText, u"Ersetzt^b");
  EXPECT_EQ(FOutput, u"");

  // "b/v" splits into the file argument "b" and the switch "/V". The lower-case "/g" and the
  // repeated "/G" are both accepted.
  ASSERT_TRUE(Check({u"*.txt", u"/g", u"a", u"b/v", u"/G"}));
  EXPECT_TRUE(JobSettings.CaseSensitive);
  EXPECT_TRUE(JobSettings.WithSubfolders);
  EXPECT_EQ(JobSettings.SearchText, u"a");
  EXPECT_EQ(JobSettings.ReplaceText, u"b");
}

TEST_F(CheckArgs, InFileIsAFullPathEndingInANameOrMask) {
  const std::u16string Sub = T() + kSep + u"sub" + kSep;
  // Only the folder has to exist: "nix.txt" is accepted although it is missing. "." and a bare
  // folder both end in "*.*".
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"*.txt", T() + kSep + u"*.txt"},
      {u"sub", Sub + u"*.*"},
      {u"sub\\", Sub + u"*.*"},
      {u"sub\\x.txt", Sub + u"x.txt"},
      {u"sub\\nix.txt", Sub + u"nix.txt"},
      {u"sub\\..\\sub\\*.t?t", Sub + u"*.t?t"},
      {u".", T() + kSep + u"*.*"},
      {Backslashed(T()) + u"\\sub", Sub + u"*.*"},
  };
  for (const auto& [First, InFile] : Cases) {
    EXPECT_TRUE(Check({First, u"a", u"b"})) << testing::PrintToString(First);
    EXPECT_EQ(JobSettings.InFile, InFile) << testing::PrintToString(First);
    EXPECT_EQ(FOutput, u"") << testing::PrintToString(First);
  }
}

TEST_F(CheckArgs, MissingFolderIsNamedWithItsTrailingSeparator) {
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"nix\\x.txt", T() + kSep + u"nix" + kSep},
      {u"s*\\x.txt", T() + kSep + u"s*" + kSep},
      {u"sub\\x.txt\\*.*", T() + kSep + u"sub" + kSep + u"x.txt" + kSep},
  };
  for (const auto& [First, Folder] : Cases) {
    EXPECT_FALSE(Check({First, u"a", u"b"})) << testing::PrintToString(First);
    EXPECT_EQ(FOutput, Beeped(u"Der Ordner \"" + Folder + u"\" existiert nicht!\r\n"))
        << testing::PrintToString(First);
  }
}

}  // namespace
