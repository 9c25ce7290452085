#include <gtest/gtest.h>

#include <csignal>

#include "test_pty_posix.h"

namespace {

TEST(TerminalSettings, AreGivenBackAtTheEndOfARun) {
  TPtyProgram program({"/?"}, 40);
  EXPECT_EQ(0, program.Wait());
  EXPECT_TRUE(SameTerminalSettings(program.InitialSettings(), program.Settings()));
  EXPECT_NE(std::string::npos, program.Output().find("V1.01"));
}

// Ctrl+C while the program waits for a key ends it at once, and the terminal is as it was.
TEST(TerminalSettings, AreGivenBackAfterCtrlC) {
  TPtyProgram program({}, 25);  // no arguments: the help, which pauses in a window this small
  ASSERT_TRUE(program.WaitFor("Taste dr\xc3\xbc" "cken zum Fortsetzen..."));
  EXPECT_FALSE(SameTerminalSettings(program.InitialSettings(), program.Settings()));
  program.Send("\x03");
  EXPECT_EQ(128 + SIGINT, program.Wait());
  EXPECT_TRUE(SameTerminalSettings(program.InitialSettings(), program.Settings()));
}

}  // namespace
