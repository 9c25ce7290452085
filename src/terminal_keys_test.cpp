/*
 * Feeds byte strings to a key decoder and compares the records it produces with expected keys.
 * Each case or test uses a fresh decoder, and the helper that collects records also clears them,
 * so every check sees only what the last Feed or Settle produced.
 */
#include "terminal_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Maps each byte to the code unit of the same value, so 0xE4 gives ä.
char16_t Latin1(unsigned char byte) { return byte; }

struct Key {
  uint16_t VirtualKey;
  char16_t Char;
  bool operator==(const Key&) const = default;
};

std::vector<Key> Keys(TTerminalKeyDecoder& decoder) {
  std::vector<Key> keys;
  for (const InputRecord& record : decoder.Records()) {
    // A terminal reports no releases, so every record must be a key press.
    EXPECT_EQ(kKeyEvent, record.EventType);
    EXPECT_TRUE(record.KeyDown);
    keys.push_back({record.VirtualKeyCode, record.UnicodeChar});
  }
  decoder.Records().clear();
  return keys;
}

// A special key carries neither a virtual key nor a character.
const Key Escape{27, 27}, Enter{13, 13}, Special{0, 0};
Key Char(char16_t c) { return {0, c}; }

TEST(TerminalKeys, TellsEscapeFromEscapeSequences) {
  struct Case {
    const char* bytes;
    std::vector<Key> keys;
  };
  // "\x1b\x1b[B": the first ESC is followed by ESC, neither 'O' nor '[', so it is the Escape key;
  // "\xff" leads no UTF-8 sequence and becomes U+FFFD.
  const Case cases[] = {
      {"a\x1b[Ab", {Char('a'), Special, Char('b')}},       // arrow up
      {"\x1b[15~", {Special}},                            // F5
      {"\x1b[1;5C", {Special}},                           // Ctrl+Right
      {"\x1bOP", {Special}},                              // F1
      {"\x1b\x1b[B", {Escape, Special}},                  // Escape, then arrow down
      {"\x1bx", {Escape, Char('x')}},                     // Escape, then a letter
      {"\r\n", {Enter, Enter}},
      {"\xc3\xa4\xe2\x82\xac", {Char(u'ä'), Char(u'€')}},
      {"\xf0\x9f\x98\x80", {Char(0xD83D), Char(0xDE00)}},  // beyond 16 bits: two units
      {"\xff", {Char(0xFFFD)}},
  };
  for (const Case& c : cases) {
    TTerminalKeyDecoder decoder(true, Latin1);
    decoder.Feed(c.bytes);
    // Every case ends complete, so no byte may be left waiting.
    EXPECT_FALSE(decoder.Unsettled()) << c.bytes;
    EXPECT_EQ(c.keys, Keys(decoder)) << c.bytes;
  }
}

TEST(TerminalKeys, ALoneEscapeWaitsUntilSettled) {
  TTerminalKeyDecoder decoder(true, Latin1);
  // A lone ESC is kept until more bytes come, since it might start a sequence.
  decoder.Feed("x\x1b");
  EXPECT_TRUE(decoder.Unsettled());
  EXPECT_EQ(std::vector<Key>{Char('x')}, Keys(decoder));
  decoder.Settle();
  EXPECT_EQ(std::vector<Key>{Escape}, Keys(decoder));
}

TEST(TerminalKeys, ASequenceSplitAcrossReadsIsOneKey) {
  TTerminalKeyDecoder decoder(true, Latin1);
  decoder.Feed("\x1b[");
  EXPECT_TRUE(decoder.Unsettled());
  decoder.Feed("2");
  // '~' ends "\x1b[24~"; the following 0xC3 announces two bytes and waits for the second.
  decoder.Feed("4~\xc3");
  EXPECT_EQ(std::vector<Key>{Special}, Keys(decoder));
  decoder.Feed("\xbc");
  EXPECT_EQ(std::vector<Key>{Char(u'ü')}, Keys(decoder));
}

TEST(TerminalKeys, AnUnfinishedSequenceSettlesAsASpecialKey) {
  TTerminalKeyDecoder decoder(true, Latin1);
  // An unfinished sequence of more than the ESC settles as a special key, not as Escape.
  decoder.Feed("\x1b[1;");
  decoder.Settle();
  EXPECT_EQ(std::vector<Key>{Special}, Keys(decoder));
}

TEST(TerminalKeys, SingleByteCharacterSetsDecodeEachByte) {
  TTerminalKeyDecoder decoder(false, Latin1);
  // Without UTF-8, 0xE4 is one character by itself and needs no following byte.
  decoder.Feed("\xe4\x1b");
  decoder.Settle();
  EXPECT_EQ((std::vector<Key>{Char(u'ä'), Escape}), Keys(decoder));
}

}  // namespace
