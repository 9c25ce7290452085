/*
 * Checks how screen-buffer data becomes ConsoleInfo, how the key routines consume records from a
 * TScriptedKeys source, and that output capture records text, line ends and beeps. Each key test
 * fills the source's Records and then checks what is left of them, which shows exactly where
 * reading stopped.
 */
#include "lu_konsole.h"

#include <gtest/gtest.h>

#include "test_keys.h"

namespace {

// A buffer of 80 by 300 with a largest window of 80 by 25; only the visible rectangle varies
// between tests.
OsScreenBufferInfo Window(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom) {
  OsScreenBufferInfo raw;
  raw.SizeX = 80;
  raw.SizeY = 300;
  raw.Left = Left, raw.Top = Top, raw.Right = Right, raw.Bottom = Bottom;
  raw.MaxX = 80, raw.MaxY = 25;
  return raw;
}

TEST(ConsoleInfo, CountsTheVisibleWindowFromOne) {
  // Raw bounds 0..79 and 0..24 become 1..80 and 1..25.
  const TConsoleInfo info = ConsoleInfoFrom(true, Window(0, 0, 79, 24));
  EXPECT_FALSE(info.NoConsoleWindow);
  EXPECT_EQ(1, info.WindowLeft);
  EXPECT_EQ(1, info.WindowTop);
  EXPECT_EQ(80, info.WindowRight);
  EXPECT_EQ(25, info.WindowBottom);
  EXPECT_EQ(80, info.WindowWidth);
  EXPECT_EQ(25, info.WindowHeight);
  EXPECT_EQ(80, info.BufferSize.X);
  EXPECT_EQ(300, info.BufferSize.Y);
  EXPECT_EQ(25, info.MaxWindowSize.Y);
}

TEST(ConsoleInfo, ScrolledWindowKeepsItsHeight) {
  // Rows 275..299 of the buffer become 276..300, still 25 rows high.
  const TConsoleInfo info = ConsoleInfoFrom(true, Window(0, 275, 79, 299));
  EXPECT_EQ(276, info.WindowTop);
  EXPECT_EQ(300, info.WindowBottom);
  EXPECT_EQ(25, info.WindowHeight);
}

TEST(ConsoleInfo, NoWindowLeavesEveryMetricZero) {
  OsScreenBufferInfo noRows = Window(0, 0, 79, 24);
  noRows.MaxY = 0;
  // One case fails the query; the other succeeds but reports a largest window of zero rows.
  for (const TConsoleInfo& info : {ConsoleInfoFrom(false, Window(0, 0, 79, 24)),
                                   ConsoleInfoFrom(true, noRows)}) {
    EXPECT_TRUE(info.NoConsoleWindow);
    EXPECT_EQ(0, info.WindowHeight);
    EXPECT_EQ(0, info.WindowWidth);
    EXPECT_EQ(0, info.WindowBottom);
    EXPECT_EQ(0, info.BufferSize.X);
    EXPECT_EQ(0, info.MaxWindowSize.X);
  }
}

using Keys = TScriptedKeys;

TEST(Keyboard, EscapePressedStopsRightAfterTheEscapePress) {
  Keys keys;
  keys.Records = {Keys::Key('A', 'a'), Keys::Key('A', 'a', false), Keys::Escape(),
                  Keys::Escape(false)};
  EXPECT_TRUE(EscapePressed(keys));
  // The press of A, its release and the Escape press are read; only the Escape release is left.
  ASSERT_EQ(1u, keys.Records.size());  // the release of Escape stays
  EXPECT_TRUE(KeyPressed(keys));
}

TEST(Keyboard, EscapePressedConsumesEverythingElse) {
  struct Case {
    const char* name;
    std::deque<InputRecord> records;
  };
  const Case cases[] = {
      {"empty buffer", {}},
      {"release of Escape only", {Keys::Escape(false)}},
      {"press and release of X", {Keys::Key('X', 'x'), Keys::Key('X', 'x', false)}},
      {"focus record", {Keys::Other(16)}},
      {"mouse record", {Keys::Other(2)}},
      // Escape is known by its key, not by its character.
      {"character 27 from another key", {Keys::Key('[', 27)}},
  };
  for (const Case& c : cases) {
    Keys keys;
    keys.Records = c.records;
    // KeyPressed does not consume, so EscapePressed still sees every record afterwards and has to
    // read them all.
    EXPECT_EQ(!c.records.empty(), KeyPressed(keys)) << c.name;
    EXPECT_FALSE(EscapePressed(keys)) << c.name;
    EXPECT_TRUE(keys.Records.empty()) << c.name;
  }
}

TEST(Keyboard, ReadKeySkipsRecordsWithoutACharacter) {
  Keys keys;
  // Only the Enter press yields a character; its release is the one record left unread.
  keys.Records = {Keys::Other(2), Keys::Key(38, 0), Keys::Key(38, 0, false),
                  Keys::Key('Q', 'q', false), Keys::Key(13, 13), Keys::Key(13, 13, false)};
  EXPECT_EQ(13, ReadKey(keys));
  EXPECT_EQ(1u, keys.Records.size());
}

TEST(Keyboard, ReadKeyReturnsEscapeAndLeavesItsRelease) {
  Keys keys;
  keys.Records = {Keys::Escape(), Keys::Escape(false)};
  EXPECT_EQ(27, ReadKey(keys));
  // The release record is still pending after the character was returned.
  EXPECT_TRUE(KeyPressed(keys));
}

TEST(Keyboard, WithoutAKeyboardReadKeyAnswersEnterAtOnce) {
  Keys keys;
  // The empty source cannot be read, so ReadKey returns 13 without waiting.
  EXPECT_EQ(13, ReadKey(keys));
}

TEST(ConsoleOutput, CaptureTakesTextLineEndsAndBeeps) {
  std::u16string captured;
  SetConsoleCapture(&captured);
  ConsoleWrite(u"ä");
  ConsoleWriteLn(u"");
  Beep();
  // Empty text adds nothing to the capture.
  ConsoleWrite(u"");
  SetConsoleCapture(nullptr);
  EXPECT_EQ(u"ä\r\n\a", captured);
}

}  // namespace
