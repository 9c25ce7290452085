#include <gtest/gtest.h>

#include "test_pty_posix.h"

namespace {

TEST(TerminalSettings, AreGivenBackAtTheEndOfARun) {
  TPtyProgram program({"/?"}, 40);
  EXPECT_EQ(0, program.Wait());
  EXPECT_TRUE(SameTerminalSettings(program.InitialSettings(), program.Settings()));
  EXPECT_NE(std::string::npos, program.Output().find("V1.01"));
}

}  // namespace
