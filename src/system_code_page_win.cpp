// The system code page on Windows is the ANSI code page, GetACP().
#include <windows.h>

#include "platform.h"
#include "utf8.h"

namespace {

// The conversion functions count in int; larger texts go in pieces.
constexpr size_t kPiece = 64 * 1024 * 1024;

// A piece of at most kPiece bytes that ends after a line break where it can, since no multi-byte
// character contains one.
size_t BytePiece(std::string_view Bytes) {
  if (Bytes.size() <= kPiece) return Bytes.size();
  const size_t lastBreak = Bytes.substr(0, kPiece).find_last_of("\r\n");
  return lastBreak == std::string_view::npos ? kPiece : lastBreak + 1;
}

// A piece of at most kPiece units that does not part a surrogate pair.
size_t UnitPiece(std::u16string_view Text) {
  if (Text.size() <= kPiece) return Text.size();
  return Text[kPiece - 1] >= 0xD800 && Text[kPiece - 1] <= 0xDBFF ? kPiece - 1 : kPiece;
}

}  // namespace

bool OsSystemCodePageIsUtf8() { return GetACP() == CP_UTF8; }

void OsDecodeSystemCodePage(std::string_view Bytes, std::u16string& Text) {
  if (OsSystemCodePageIsUtf8()) {
    DecodeUtf8Escaped(Bytes, Text);
    return;
  }
  while (!Bytes.empty()) {
    const int piece = static_cast<int>(BytePiece(Bytes));
    const int units = MultiByteToWideChar(CP_ACP, 0, Bytes.data(), piece, nullptr, 0);
    const size_t start = Text.size();
    Text.resize(start + static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, Bytes.data(), piece,
                        reinterpret_cast<wchar_t*>(Text.data() + start), units);
    Bytes.remove_prefix(static_cast<size_t>(piece));
  }
}

void OsEncodeSystemCodePage(std::u16string_view Text, std::string& Bytes) {
  if (OsSystemCodePageIsUtf8()) {
    EncodeUtf8(Text, Bytes);
    return;
  }
  while (!Text.empty()) {
    const int piece = static_cast<int>(UnitPiece(Text));
    const auto* wide = reinterpret_cast<const wchar_t*>(Text.data());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, piece, nullptr, 0, nullptr, nullptr);
    const size_t start = Bytes.size();
    Bytes.resize(start + static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, wide, piece, Bytes.data() + start, length, nullptr, nullptr);
    Text.remove_prefix(static_cast<size_t>(piece));
  }
}
