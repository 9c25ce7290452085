// Key records from the bytes a terminal sends. A terminal knows no key releases: a press is one
// record. ESC alone is the Escape key; the escape sequence of a special key (arrows, function keys)
// is one key without a character; Enter gives 13.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform.h"

class TTerminalKeyDecoder {
 public:
  // Without UTF-8, every byte is one character, mapped by DecodeByte.
  TTerminalKeyDecoder(bool Utf8, char16_t (*DecodeByte)(unsigned char));

  void Feed(std::string_view Bytes);
  // True when the bytes so far end in an ESC or an unfinished sequence: more bytes may follow
  // at once, and only then can a lone ESC be told from the start of a sequence.
  bool Unsettled() const { return !pending_.empty(); }
  // No more bytes followed: a waiting ESC is the Escape key, an unfinished sequence a special key.
  void Settle();

  std::deque<InputRecord>& Records() { return records_; }

 private:
  void Decode();
  void Press(uint16_t VirtualKey, char16_t Char);

  bool utf8_;
  char16_t (*decodeByte_)(unsigned char);
  std::string pending_;
  std::deque<InputRecord> records_;
};
