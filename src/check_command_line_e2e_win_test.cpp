// The command-line check on Windows, from raw command lines that the program cuts itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_help_text.h"
#include "test_output_bytes.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string AfterBanner(const ProgramResult& Result) {
  // The banner is three lines framed by empty lines.
  size_t Pos = 0;
  // Each find returns the start of the next CR LF and adding 2 steps past it, so after five steps
  // Pos is just behind the banner's closing empty line.
  for (int Line = 0; Line < 5; ++Line) Pos = Result.Out.find("\r\n", Pos) + 2;
  return Result.Out.substr(Pos);
}

std::string Help() { return OutputBytes(::HelpScreen(TauscherPath().filename().u16string())); }

const std::string kMissingArguments =
    OutputBytes(u"Es müssen Indatei, Such- und Ersetzungsstring angegeben werden!\r\n");

TEST(CommandLineE2EWin, RawCommandLines) {
  // The program cuts each raw tail itself. A quoted "/?" with x directly after it joins into the
  // single argument "/?x". Tabs separate arguments like blanks. The argument "alt /h" still brings
  // up the help.
  const std::pair<std::string, std::string> Cases[] = {
      {"", Help() + kMissingArguments},
      {"\"\" /?", Help()},
      {"\"/?\"x", Help() + "Der Parameter \"/?x\" existiert nicht!\r\n"},
      {"x.txt \"alt|neu\" z", Help() + kMissingArguments},
      {"x.txt alt \" \"", Help() + kMissingArguments},
      {"x.txt\talt\tneu\t/q", Help() + "Der Parameter \"/Q\" existiert nicht!\r\n"},
      {"\"x.txt alt\" neu", Help() + kMissingArguments},
      {"c:\\temp\\x.txt \"alt /h\" neu", Help()},
  };
  for (const auto& [Tail, Expected] : Cases) {
    const ProgramResult Result = RunTauscherCommandLine(Tail);
    EXPECT_EQ(AfterBanner(Result), Expected) << Tail;
    // Errors still exit with code 0.
    EXPECT_EQ(Result.ExitCode, 0) << Tail;
  }
}

TEST(CommandLineE2EWin, DriveThatIsNotThereIsNamedInUpperCase) {
  std::string Letter;
  // Searches from z down to d for a letter whose root does not exist; the test needs at least one
  // such letter.
  for (char C = 'z'; C >= 'd' && Letter.empty(); --C)
    if (!fs::exists(fs::path(std::string(1, C) + ":\\"))) Letter = std::string(1, C);
  ASSERT_FALSE(Letter.empty());
  std::string Upper = Letter;
  Upper[0] = static_cast<char>(Upper[0] - 'a' + 'A');
  const ProgramResult Result = RunTauscherCommandLine(Letter + ":\\x.txt alt neu");
  // The drive was typed in lower case but is named in upper case.
  EXPECT_EQ(AfterBanner(Result), "Das Laufwerk " + Upper + ": ist nicht betriebsbereit!\r\n");
}

}  // namespace
