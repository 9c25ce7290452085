// The command-line check as a user meets it: the real program, its whole standard output and its beeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_help_text.h"
#include "test_output_bytes.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The native separator; expected paths are built with it so they match what the program prints.
const std::u16string kSep(1, static_cast<char16_t>(fs::path::preferred_separator));

std::u16string Program() { return TauscherPath().filename().u16string(); }

// Every run starts with this banner, so each expected output is the banner followed by the case's
// own text.
std::u16string Banner() {
  return u"\r\n" + Program() +
         u" V1.01 (Build 2019-101)\r\n"
         u"Freie Software, Tauscher-Projekt 2010-2019\r\n"
         u"    E-Mail: tauscher@example.com, Internet: https://www.example.org/tauscher\r\n"
         u"\r\n";
}

std::u16string Help() { return ::HelpScreen(Program()); }

std::u16string UnknownSwitch(const std::u16string& Switch) {
  return Help() + u"Der Parameter \"" + Switch + u"\" existiert nicht!\r\n";
}

const std::u16string kMissingArguments =
    u"Es müssen Indatei, Such- und Ersetzungsstring angegeben werden!\r\n";

// The whole standard output is compared as bytes. The exit code is expected to be 0 even for an
// error, and beeps are checked only where the platform can count them.
void ExpectRun(const std::vector<std::string>& Args, const std::u16string& AfterBanner, int Beeps,
               const ProgramOptions& Options = {}) {
  const ProgramResult Result = RunTauscher(Args, Options);
  EXPECT_EQ(Result.Out, OutputBytes(Banner() + AfterBanner)) << testing::PrintToString(Args);
  EXPECT_EQ(Result.ExitCode, 0) << testing::PrintToString(Args);
  if (BeepsAreCounted()) {
    EXPECT_EQ(BeepCount(Result), Beeps) << testing::PrintToString(Args);
  }
}

TEST(CommandLineE2E, HelpAndArgumentErrors) {
  // Each case is the arguments, the output after the banner and the number of beeps. Help alone
  // gives no beep. "c:/temp/x.txt" fails because its '/' starts a switch, shown as "/Temp".
  const std::tuple<std::vector<std::string>, std::u16string, int> Cases[] = {
      {{}, Help() + kMissingArguments, 1},
      {{"/?"}, Help(), 0},
      {{"/h"}, Help(), 0},
      {{"/x"}, UnknownSwitch(u"/X"), 1},
      {{"/Gx"}, UnknownSwitch(u"/Gx"), 1},
      {{"/"}, UnknownSwitch(u"/"), 1},
      {{"c:/temp/x.txt", "alt", "neu"}, UnknownSwitch(u"/Temp"), 1},
      {{"/?", "/x"}, Help(), 0},
      {{"/x", "/?"}, UnknownSwitch(u"/X"), 1},
      {{"x.txt", "alt"}, Help() + kMissingArguments, 1},
      {{"x.txt", "alt", "neu", "mehr"}, Help() + kMissingArguments, 1},
      {{"x.txt", "alt|neu", "z"}, Help() + kMissingArguments, 1},  // "|" splits an argument
      {{"x.txt", " ", "neu"}, Help() + kMissingArguments, 1},      // a blank argument is none
  };
  for (const auto& [Args, AfterBanner, Beeps] : Cases) ExpectRun(Args, AfterBanner, Beeps);
}

TEST(CommandLineE2E, FolderOfTheInputPath) {
  TempFolder Temp;
  fs::create_directory(Temp / "sub");
  ProgramOptions Options;
  Options.WorkDir = Temp.Path();
  const std::u16string T = Temp.Path().u16string();
  // A missing folder is named as a full path with a trailing separator; "s*" is a literal folder
  // name, not a pattern to expand.
  ExpectRun({"nix\\x.txt", "alt", "neu"},
            u"Der Ordner \"" + T + kSep + u"nix" + kSep + u"\" existiert nicht!\r\n", 1, Options);
  ExpectRun({"s*\\x.txt", "alt", "neu"},
            u"Der Ordner \"" + T + kSep + u"s*" + kSep + u"\" existiert nicht!\r\n", 1, Options);
}

TEST(CommandLineE2E, AValidCommandLineGoesOnToTheRun) {
  TempFolder Temp;
  WriteBytes(Temp / "sub/x.txt", "alt\r\n");
  ProgramOptions Options;
  Options.WorkDir = Temp.Path();
  // A folder without a mask stands for all of its files.
  const ProgramResult Result = RunTauscher({"sub", "alt", "neu"}, Options);
  const std::string Start = OutputBytes(Banner());
  EXPECT_EQ(Result.Out.substr(0, Start.size()), Start);
  // Neither an error message nor the help appears, so the check passed; the output of the run
  // itself is not checked here.
  EXPECT_EQ(Result.Out.find("existiert nicht"), std::string::npos);
  EXPECT_EQ(Result.Out.find("Syntax:"), std::string::npos);
  EXPECT_EQ(BeepCount(Result), 0);
}

}  // namespace
