/*
 * Converts between bytes in a character set that iconv knows and UTF-16, with UTF-16LE bytes as
 * iconv's other side. Decoding converts as far as iconv gets, turns the byte it stops at into the
 * unit U+DC00 + byte, resets the converter and carries on from the next byte. Encoding collects
 * unescaped units as a UTF-16LE run, converts that run whenever an escaped unit or the end is
 * reached, and writes each escaped unit back as its own byte. When iconv_open fails, both
 * directions keep ASCII, still handle escaped units, and give up on everything else.
 */
#include "charset_codec_posix.h"

#include <iconv.h>

#include <cerrno>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsHigh(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }

class TConverter {
 public:
  TConverter(const char* To, const char* From) : handle_(iconv_open(To, From)) {}
  ~TConverter() {
    if (Valid()) iconv_close(handle_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  // iconv_open reports failure as (iconv_t)-1, so that value marks a converter that must not be
  // used or closed.
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Appends the conversion of In to Out; false when it stops at a byte sequence it cannot convert,
  // which In then begins with.
  bool Convert(std::string_view& In, std::string& Out) {
    while (!In.empty()) {
      char* source = const_cast<char*>(In.data());
      size_t left = In.size();
      char* target = buffer_;
      size_t room = sizeof buffer_;
      const size_t done = iconv(handle_, &source, &left, &target, &room);
      // errno is saved at once because the append below may change it.
      const int error = errno;
      Out.append(buffer_, static_cast<size_t>(target - buffer_));
      // What iconv consumed is the size before the call minus what is left, so In now begins at
      // the first byte not yet converted.
      In.remove_prefix(In.size() - left);
      // E2BIG only means the 16 KiB buffer filled up; the loop calls iconv again on the rest. Any
      // other error, including a sequence cut off at the end of In, returns false with In starting
      // at that sequence.
      if (done == static_cast<size_t>(-1) && error != E2BIG) return false;
    }
    return true;
  }

  // Appends what ends a shift state, and starts afresh.
  void Finish(std::string& Out) {
    char* target = buffer_;
    size_t room = sizeof buffer_;
    // With a null input, iconv writes whatever returns the output to its initial shift state and
    // resets the conversion state.
    iconv(handle_, nullptr, nullptr, &target, &room);
    Out.append(buffer_, static_cast<size_t>(target - buffer_));
  }

 private:
  iconv_t handle_;
  char buffer_[16 * 1024];
};

void AppendUtf16LE(std::string_view Units, std::u16string& Text) {
  // Each pair of bytes is one little-endian unit, low byte first; an odd last byte is ignored.
  for (size_t i = 0; i + 1 < Units.size(); i += 2)
    Text.push_back(static_cast<char16_t>(static_cast<unsigned char>(Units[i]) |
                                         static_cast<unsigned char>(Units[i + 1]) << 8));
}

void AppendUnit(char16_t Unit, std::string& Units) {
  Units.push_back(static_cast<char>(Unit & 0xFF));
  Units.push_back(static_cast<char>(Unit >> 8));
}

}  // namespace

void DecodeCharset(const char* Charset, std::string_view Bytes, std::u16string& Text) {
  TConverter converter("UTF-16LE", Charset);
  if (!converter.Valid()) {
    for (const char byte : Bytes) {
      const auto value = static_cast<unsigned char>(byte);
      // Example: 'a' stays U+0061, while 0xC4 becomes U+DCC4.
      Text.push_back(static_cast<char16_t>(value < 0x80 ? value : kEscapeBase + value));
    }
    return;
  }
  std::string units;
  // Each failure first flushes the units converted so far, so the escaped byte lands in order
  // behind them; then the failing byte alone is escaped and skipped.
  while (!converter.Convert(Bytes, units)) {
    AppendUtf16LE(units, Text);
    units.clear();
    Text.push_back(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(Bytes.front())));
    Bytes.remove_prefix(1);
    // After skipping a byte the converter starts fresh. Whatever this Finish writes stays in units
    // and is emitted with the next batch.
    converter.Finish(units);
  }
  // Ends the shift state after the last successful conversion and emits the remaining units.
  converter.Finish(units);
  AppendUtf16LE(units, Text);
}

void EncodeCharset(const char* Charset, std::u16string_view Text, std::string& Bytes) {
  TConverter converter(Charset, "UTF-16LE");
  std::string run;  // UTF-16LE units up to the next escaped byte
  // Converts the collected run into Bytes. On each failure, rest begins with the character iconv
  // could not encode; that character is written as '?' and skipped.
  const auto flushRun = [&] {
    std::string_view rest = run;
    while (!converter.Convert(rest, Bytes)) {
      Bytes.push_back('?');
      // The character it lacks: one unit, or two of a surrogate pair.
      const auto first = static_cast<char16_t>(static_cast<unsigned char>(rest[0]) |
                                               static_cast<unsigned char>(rest[1]) << 8);
      // A high surrogate with a following unit is a pair, e.g. U+1F600 as D83D DE00, so four bytes
      // are skipped and it gives a single '?'.
      rest.remove_prefix(IsHigh(first) && rest.size() >= 4 ? 4 : 2);
    }
    run.clear();
  };
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i];
    // A unit from DC00 to DCFF counts as an escape only when no high surrogate precedes it. D83D
    // DC00 is the valid pair for U+1F400 and must be encoded as a character.
    const bool escaped =
        unit >= kEscapeBase && unit <= kEscapeBase + 0xFF && (i == 0 || !IsHigh(Text[i - 1]));
    if (!escaped) {
      if (converter.Valid())
        AppendUnit(unit, run);
      else
        Bytes.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
      continue;
    }
    if (converter.Valid()) {
      // The pending run is converted and the shift state is ended before the raw byte is written,
      // so the bytes keep their order and the raw byte is not read in a shifted state.
      flushRun();
      converter.Finish(Bytes);
    }
    Bytes.push_back(static_cast<char>(unit - kEscapeBase));
  }
  if (converter.Valid()) {
    flushRun();
    converter.Finish(Bytes);
  }
}
