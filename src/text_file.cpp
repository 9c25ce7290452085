#include "text_file.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "disk.h"
#include "platform.h"
#include "safe_save.h"
#include "utf8.h"

namespace {

struct TMark {
  TTextEncoding Encoding;
  std::string_view Bytes;
};

// Tested in this order; the system code page has no mark.
constexpr TMark kMarks[] = {
    {TTextEncoding::Utf8, "\xEF\xBB\xBF"},
    {TTextEncoding::Utf16LE, "\xFF\xFE"},
    {TTextEncoding::Utf16BE, "\xFE\xFF"},
};

TTextEncoding DetectEncoding(std::string_view Bytes) {
  for (const TMark& mark : kMarks)
    if (Bytes.starts_with(mark.Bytes)) return mark.Encoding;
  return TTextEncoding::SystemCodePage;
}

std::string_view MarkOf(TTextEncoding Encoding) {
  for (const TMark& mark : kMarks)
    if (mark.Encoding == Encoding) return mark.Bytes;
  return {};
}

void DecodeUtf16(std::string_view Body, bool BigEndian, std::u16string& Text) {
  const size_t units = Body.size() / 2;  // a last odd byte is no part of the text
  Text.resize(units);
  const auto* bytes = reinterpret_cast<const unsigned char*>(Body.data());
  const int high = BigEndian ? 0 : 1;
  for (size_t i = 0; i < units; ++i)
    Text[i] = static_cast<char16_t>(bytes[2 * i + high] << 8 | bytes[2 * i + 1 - high]);
}

void EncodeUtf16(std::u16string_view Text, bool BigEndian, std::string& Bytes) {
  const size_t start = Bytes.size();
  Bytes.resize(start + 2 * Text.size());
  const int high = BigEndian ? 0 : 1;
  char* out = Bytes.data() + start;
  for (size_t i = 0; i < Text.size(); ++i) {
    out[2 * i + high] = static_cast<char>(Text[i] >> 8);
    out[2 * i + 1 - high] = static_cast<char>(Text[i] & 0xFF);
  }
}

bool HasNulUnit(std::string_view Utf16Body) {
  for (size_t i = 0; i + 1 < Utf16Body.size(); i += 2)
    if (Utf16Body[i] == 0 && Utf16Body[i + 1] == 0) return true;
  return false;
}

bool HasNulByte(std::string_view Body) {
  return std::memchr(Body.data(), 0, Body.size()) != nullptr;
}

// Breaks as CR LF in place, working from the back so that nothing is copied twice.
void NormalizeInPlace(std::u16string& Text) {
  if (Text.empty()) return;
  size_t extra = 0;
  const size_t size = Text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = Text[i];
    if (c > u'\r') continue;  // by far the most characters
    if (c == u'\n' && (i == 0 || Text[i - 1] != u'\r')) ++extra;
    if (c == u'\r' && (i + 1 == size || Text[i + 1] != u'\n')) ++extra;
  }
  const bool endsInBreak = Text.back() == u'\n' || Text.back() == u'\r';
  if (!endsInBreak) extra += 2;
  if (extra == 0) return;

  Text.resize(size + extra);
  size_t to = Text.size();
  if (!endsInBreak) {
    Text[--to] = u'\n';
    Text[--to] = u'\r';
  }
  for (size_t from = size; from > 0;) {
    const char16_t c = Text[--from];
    if (c == u'\n' || c == u'\r') {
      // A CR LF is met at its LF; the CR in front of it belongs to it.
      if (c == u'\n' && from > 0 && Text[from - 1] == u'\r') --from;
      Text[--to] = u'\n';
      Text[--to] = u'\r';
    } else {
      Text[--to] = c;
    }
  }
}

}  // namespace

void TTextFile::LoadFromFile(TDisk& Disk, const std::u16string& Path) {
  try {
    Disk.ReadFile(Path, bytes_);
  } catch (...) {
    bytes_.clear();
    text_.clear();
    throw;
  }
  if (!Decode()) throw EFileError(u"Ungültiger Text in " + Path);
}

void TTextFile::LoadFromBytes(std::string_view Bytes) {
  bytes_.assign(Bytes);
  if (!Decode()) throw EFileError(u"Ungültiger Text");
}

bool TTextFile::Decode() {
  encoding_ = DetectEncoding(bytes_);
  const std::string_view body = Body();
  text_.clear();
  bool valid = true;
  switch (encoding_) {
    case TTextEncoding::Utf8:
      valid = DecodeUtf8Strict(body, text_);
      break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      valid = body.size() != 1;
      DecodeUtf16(body, encoding_ == TTextEncoding::Utf16BE, text_);
      break;
    case TTextEncoding::SystemCodePage:
      OsDecodeSystemCodePage(body, text_);
      break;
  }
  if (!valid) {
    text_.clear();
    return false;
  }
  NormalizeInPlace(text_);
  return true;
}

std::string_view TTextFile::Body() const {
  return std::string_view(bytes_).substr(MarkOf(encoding_).size());
}

void TTextFile::SetText(std::u16string Text) {
  text_ = std::move(Text);
  NormalizeInPlace(text_);
}

bool TTextFile::HoldsAllContent() const {
  const std::string_view body = Body();
  switch (encoding_) {
    case TTextEncoding::Utf8:
      return !HasNulByte(body);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      return body.size() % 2 == 0 && !HasNulUnit(body);
    case TTextEncoding::SystemCodePage:
      break;
  }
  if (HasNulByte(body)) return false;
  if (OsSystemCodePageIsUtf8()) return true;  // invalid bytes are carried through exactly
  std::u16string decoded;
  OsDecodeSystemCodePage(body, decoded);
  std::string again;
  OsEncodeSystemCodePage(decoded, again);
  return again == body;
}

void TTextFile::Encode(std::string& Bytes) const {
  Bytes.assign(MarkOf(encoding_));
  switch (encoding_) {
    case TTextEncoding::Utf8:
      EncodeUtf8(text_, Bytes);
      break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      EncodeUtf16(text_, encoding_ == TTextEncoding::Utf16BE, Bytes);
      break;
    case TTextEncoding::SystemCodePage:
      OsEncodeSystemCodePage(text_, Bytes);
      break;
  }
}

void TTextFile::SaveToFile(TDisk& Disk, const std::u16string& Path) {
  Encode(encoded_);
  SaveFileSafely(Disk, Path, encoded_);
}
