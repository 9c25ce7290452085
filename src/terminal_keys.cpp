#include "terminal_keys.h"

#include "utf8.h"

namespace {

constexpr char kEsc = 0x1B;

// Length of the UTF-8 sequence a lead byte announces; 1 for anything that cannot lead one.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Length of the escape sequence at the start of Bytes (which begins with ESC), 0 when it is not
// finished yet, or 1 when the ESC starts no sequence.
size_t SequenceLength(std::string_view Bytes) {
  if (Bytes.size() < 2) return 0;
  if (Bytes[1] == 'O') return Bytes.size() < 3 ? 0 : 3;
  if (Bytes[1] != '[') return 1;
  for (size_t i = 2; i < Bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    if (c < 0x20 || c > 0x3F) return i;  // malformed: the sequence ends before the odd byte
  }
  return 0;
}

}  // namespace

TTerminalKeyDecoder::TTerminalKeyDecoder(bool Utf8, char16_t (*DecodeByte)(unsigned char))
    : utf8_(Utf8), decodeByte_(DecodeByte) {}

void TTerminalKeyDecoder::Press(uint16_t VirtualKey, char16_t Char) {
  InputRecord record;
  record.EventType = kKeyEvent;
  record.KeyDown = true;
  record.VirtualKeyCode = VirtualKey;
  record.UnicodeChar = Char;
  records_.push_back(record);
}

void TTerminalKeyDecoder::Feed(std::string_view Bytes) {
  pending_.append(Bytes);
  Decode();
}

void TTerminalKeyDecoder::Decode() {
  size_t i = 0;
  while (i < pending_.size()) {
    const std::string_view rest(pending_.data() + i, pending_.size() - i);
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c == kEsc) {
      const size_t length = SequenceLength(rest);
      if (length == 0) break;
      if (length == 1)
        Press(kVkEscape, kEsc);
      else
        Press(0, 0);
      i += length;
    } else if (c == '\r' || c == '\n') {
      Press(13, 13);
      ++i;
    } else if (c < 0x80 || !utf8_) {
      Press(0, c < 0x80 ? static_cast<char16_t>(c) : decodeByte_(c));
      ++i;
    } else {
      const size_t length = Utf8Length(c);
      if (rest.size() < length) break;
      std::u16string text;
      if (DecodeUtf8Strict(rest.substr(0, length), text)) {
        // Characters beyond 16 bits arrive as two records, as a console delivers them.
        for (char16_t unit : text) Press(0, unit);
        i += length;
      } else {
        Press(0, u'\uFFFD');
        ++i;
      }
    }
  }
  pending_.erase(0, i);
}

void TTerminalKeyDecoder::Settle() {
  if (pending_.empty()) return;
  if (pending_[0] == kEsc) {
    if (pending_.size() == 1)
      Press(kVkEscape, kEsc);
    else
      Press(0, 0);
  } else {
    Press(0, u'\uFFFD');  // an unfinished UTF-8 character
  }
  pending_.clear();
}
