// The input path on Windows: drives, their current folders and network shares.
#include <gtest/gtest.h>

#include <filesystem>

#include "check_command_line.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "lu_parameter.h"

namespace fs = std::filesystem;

namespace {

bool Check(const std::u16string& First) {
  // The settings are reset before each call so that no earlier value can pass.
  JobSettings = TJobSettings{};
  return CheckArguments(TParamClass({First, u"a", u"b"}, TCharSet{u'/'}, true));
}

TEST(CheckArgsWin, InFileOfADrive) {
  std::u16string Output;
  SetConsoleCapture(&Output);
  const std::u16string Current = fs::current_path().u16string();
  const std::u16string Drive = Current.substr(0, 2);
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {Drive + u"\\", Drive + u"\\*.*"},
      {Drive, Current + (Current.back() == u'\\' ? u"" : u"\\") + u"*.*"},  // its current folder
      {Drive + u"\\nix.txt", Drive + u"\\nix.txt"},
  };
  for (const auto& [First, InFile] : Cases) {
    EXPECT_TRUE(Check(First)) << testing::PrintToString(First);
    EXPECT_EQ(JobSettings.InFile, InFile) << testing::PrintToString(First);
  }
  EXPECT_EQ(Output, u"");
  SetConsoleCapture(nullptr);
}

TEST(CheckArgsWin, ShareThatCannotBeReachedIsNamedInUpperCase) {
  std::u16string Output;
  SetConsoleCapture(&Output);
  EXPECT_FALSE(Check(u"\\\\nirgends\\freigabe\\dir\\*.txt"));
  // InFile is already expanded when the drive check fails, so it keeps the path as typed.
  EXPECT_EQ(JobSettings.InFile, u"\\\\nirgends\\freigabe\\dir\\*.txt");
  // The drive name is the server and share part in upper case. The leading "\a" is the beep
  // written to the captured console.
  EXPECT_EQ(Output, u"\aDas Laufwerk \\\\NIRGENDS\\FREIGABE ist nicht betriebsbereit!\r\n");
  SetConsoleCapture(nullptr);
}

}  // namespace
