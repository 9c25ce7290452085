// Key records prepared for a test, handed out like a console input buffer.
#pragma once

#include <deque>

#include "lu_konsole.h"

class TScriptedKeys : public TInputSource {
 public:
  // Down defaults to true; passing false builds a release record.
  static InputRecord Key(uint16_t VirtualKey, char16_t Char, bool Down = true) {
    InputRecord record;
    record.EventType = kKeyEvent;
    record.KeyDown = Down;
    record.VirtualKeyCode = VirtualKey;
    record.UnicodeChar = Char;
    return record;
  }
  static InputRecord Escape(bool Down = true) { return Key(kVkEscape, 27, Down); }
  // Only the event type is set; the other fields keep their defaults.
  static InputRecord Other(uint16_t EventType) {
    InputRecord record;
    record.EventType = EventType;
    return record;
  }

  int Pending() override { return static_cast<int>(Records.size()); }
  // Records come out in the order they were added; on an empty queue record is left unchanged and
  // false is returned.
  bool Read(InputRecord& record) override {
    if (Records.empty()) return false;
    record = Records.front();
    Records.pop_front();
    return true;
  }

  std::deque<InputRecord> Records;
};
