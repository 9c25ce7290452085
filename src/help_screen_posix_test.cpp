// The help's pause as a user at a terminal meets it.
#include <gtest/gtest.h>

#include "test_pty_posix.h"

namespace {

const std::string kPrompt = "Taste drücken zum Fortsetzen...";

size_t Count(const std::string& Text, const std::string& Part) {
  size_t N = 0;
  for (size_t Pos = Text.find(Part); Pos != std::string::npos; Pos = Text.find(Part, Pos + 1)) ++N;
  return N;
}

// The help waits at the prompt, before Next has been written, until a key is pressed.
void ExpectPauseBefore(int Rows, const std::string& Next) {
  TPtyProgram Program({"/?"}, Rows);
  ASSERT_TRUE(Program.WaitFor(kPrompt)) << Rows << " rows: " << Program.Output();
  EXPECT_FALSE(Program.WaitFor(Next, 300)) << Rows << " rows: did not wait";
  Program.Send("x");
  EXPECT_EQ(Program.Wait(), 0);
  const std::string& Out = Program.Output();
  EXPECT_EQ(Count(Out, kPrompt), 1u) << Out;
  const size_t Prompt = Out.find(kPrompt), NextPos = Out.find(Next);
  ASSERT_NE(NextPos, std::string::npos) << Out;
  // Only the line end that closes the prompt's line stands between the prompt and Next.
  std::string Between = Out.substr(Prompt + kPrompt.size(), NextPos - Prompt - kPrompt.size());
  std::erase(Between, '\r');
  EXPECT_EQ(Between, "\n") << Rows << " rows";
  EXPECT_NE(Out.find("Beispiel2"), std::string::npos);
}

TEST(HelpPause, At25RowsBeforeTheFirstExample) { ExpectPauseBefore(25, "Beispiel1"); }

TEST(HelpPause, At20RowsBeforeTheSpecialCharacters) { ExpectPauseBefore(20, "Eingabe von"); }

TEST(HelpPause, NeverAt28Rows) {
  TPtyProgram Program({"/?"}, 28);
  EXPECT_EQ(Program.Wait(), 0);
  EXPECT_EQ(Count(Program.Output(), kPrompt), 0u);
  EXPECT_NE(Program.Output().find("Beispiel2"), std::string::npos);
}

}  // namespace
