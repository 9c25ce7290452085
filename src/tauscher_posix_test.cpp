#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// A failing standard output is a failure of the run: reported with a beep (on standard error),
// and the process still ends with status 0.
TEST(ProgramEntry, AFullOutputDeviceEndsTheRunQuietlyWithStatusZero) {
  ProgramOptions options;
  options.Output = "/dev/full";
  const ProgramResult result = RunTauscher({"/?"}, options);
  EXPECT_EQ(0, result.ExitCode);
  EXPECT_EQ(1, BeepCount(result));
}

}  // namespace
