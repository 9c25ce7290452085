/*
 * Runs the built program with /? and checks the start of its standard output against the expected
 * banner, which must be framed by empty lines and must name the program file as it is on disk.
 */
#include "tauscher.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Banner(const std::string& ProgramName) {
  // Each banner line ends in CR LF.
  return ProgramName +
         " V1.01 (Build 2019-101)\r\n"
         "Freie Software, Tauscher-Projekt 2010-2019\r\n"
         "    E-Mail: tauscher@example.com, Internet: https://www.example.org/tauscher\r\n";
}

TEST(ProgramEntry, EveryRunBeginsWithTheBannerFramedByEmptyLines) {
  const ProgramResult result = RunTauscher({"/?"});
  const std::string expected = "\r\n" + Banner(TauscherPath().filename().string()) + "\r\n";
  EXPECT_EQ(expected, result.Out.substr(0, expected.size()));
  EXPECT_EQ(0, result.ExitCode);
}

TEST(ProgramEntry, BannerShowsTheProgramFileNameOnDisk) {
  TempFolder folder;
  const fs::path renamed = folder / "Anders.Name.exe";
  // A renamed copy shows that the name comes from the running file rather than a fixed text.
  fs::copy_file(TauscherPath(), renamed);
  fs::permissions(renamed, fs::perms::owner_all);
  ProgramOptions options;
  options.Program = renamed;
  const ProgramResult result = RunTauscher({"/?"}, options);
  // Only the leading empty line plus the banner are compared, hence the two extra bytes.
  EXPECT_EQ("\r\n" + Banner("Anders.Name.exe"), result.Out.substr(0, Banner("Anders.Name.exe").size() + 2));
}

}  // namespace
