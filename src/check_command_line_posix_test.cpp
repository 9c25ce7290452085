// The input path on POSIX: folders written with '\', shown in the native form.
#include <gtest/gtest.h>

#include "check_command_line.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "lu_parameter.h"

namespace {

// Paths written with '\' from the root come out in the native '/' form. A bare root gets "*.*",
// ".." is resolved and doubled separators are merged.
TEST(CheckArgsPosix, InFileFromTheRoot) {
  std::u16string Output;
  SetConsoleCapture(&Output);
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"\\", u"/*.*"},
      {u"\\tmp", u"/tmp/*.*"},
      {u"\\tmp\\..\\tmp\\x.txt", u"/tmp/x.txt"},
      {u"\\\\tmp\\\\*.txt", u"/tmp/*.txt"},
  };
  for (const auto& [First, InFile] : Cases) {
    // The settings are reset so that a value from an earlier case cannot pass.
    JobSettings = TJobSettings{};
    EXPECT_TRUE(CheckArguments(TParamClass({First, u"a", u"b"}, TCharSet{u'/'}, true)));
    EXPECT_EQ(JobSettings.InFile, InFile) << testing::PrintToString(First);
  }
  // Valid paths must write nothing to the console, not even a beep.
  EXPECT_EQ(Output, u"");
  SetConsoleCapture(nullptr);
}

}  // namespace
