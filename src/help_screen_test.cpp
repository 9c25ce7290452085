#include "help_screen.h"

#include <gtest/gtest.h>

#include "lu_konsole.h"
#include "test_help_text.h"
#include "test_keys.h"

namespace {

class HelpScreen : public testing::Test {
 protected:
  void SetUp() override {
    FSavedInfo = ConsoleInfo;
    SetConsoleCapture(&FOutput);
    SetConsoleKeys(&FKeys);
    FillKeys();
  }
  void TearDown() override {
    SetConsoleCapture(nullptr);
    SetConsoleKeys(nullptr);
    ConsoleInfo = FSavedInfo;
  }

  void Window(int16_t Rows) {
    ConsoleInfo = TConsoleInfo{};
    ConsoleInfo.NoConsoleWindow = false;
    ConsoleInfo.WindowTop = 1;
    ConsoleInfo.WindowBottom = Rows;
    ConsoleInfo.WindowHeight = Rows;
  }
  // Any key goes on, Escape too.
  void FillKeys() {
    FKeys.Records.assign(20, TScriptedKeys::Escape());
  }
  size_t KeysTaken() const { return 20 - FKeys.Records.size(); }

  std::u16string FOutput;
  TScriptedKeys FKeys;
  TConsoleInfo FSavedInfo;
};

TEST_F(HelpScreen, BeepsFirstOnlyWhenAsked) {
  ConsoleInfo = TConsoleInfo{};
  ShowHelp(true);
  EXPECT_EQ(FOutput, Beeped(::HelpScreen(ProgramFileName())));
  FOutput.clear();
  ShowHelp(false);
  EXPECT_EQ(FOutput, ::HelpScreen(ProgramFileName()));
  EXPECT_EQ(KeysTaken(), 0u);
}

TEST_F(HelpScreen, PausesBeforeTheWindowWouldScroll) {
  // Window rows, and the texts (numbered from 1) that a pause comes before.
  const std::pair<int16_t, std::set<int>> Cases[] = {
      {25, {14}},          // before "Beispiel1"
      {20, {12}},          // before the special-character block
      {28, {}},
      {80, {}},
      {12, {6, 12, 16}},   // counting restarts with the six lines of the block
      {7, {1, 5, 9, 12, 13}},  // already before the first text
  };
  for (const auto& [Rows, PauseBefore] : Cases) {
    FillKeys();
    FOutput.clear();
    Window(Rows);
    ShowHelp(false);
    EXPECT_EQ(FOutput, ::HelpScreen(ProgramFileName(), PauseBefore)) << Rows << " rows";
    EXPECT_EQ(KeysTaken(), PauseBefore.size()) << Rows << " rows";
  }
}

TEST_F(HelpScreen, TinyWindowPausesBeforeEveryText) {
  Window(4);
  ShowHelp(true);
  std::set<int> Every;
  for (int I = 1; I <= 16; ++I) Every.insert(I);
  EXPECT_EQ(FOutput, Beeped(::HelpScreen(ProgramFileName(), Every)));
  EXPECT_EQ(KeysTaken(), 16u);
}

TEST_F(HelpScreen, NeverWaitsWithoutAConsoleWindow) {
  ConsoleInfo = TConsoleInfo{};
  ConsoleInfo.WindowHeight = 4;  // not looked at without a window
  ShowHelp(false);
  EXPECT_EQ(FOutput, ::HelpScreen(ProgramFileName()));
  EXPECT_EQ(KeysTaken(), 0u);
}

}  // namespace
