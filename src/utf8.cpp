#include "utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// Units looked at together for runs of ASCII: a fixed count lets the compiler use vector
// instructions.
constexpr size_t kBlock = 16;

// Length of the valid sequence at Bytes[i], or 0 when it is invalid (overlong forms, surrogates
// and code points above U+10FFFF included).
size_t SequenceAt(std::string_view Bytes, size_t i, char32_t& CodePoint) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(Bytes[k]); };
  const uint8_t lead = byte(i);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    CodePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, CodePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, CodePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, CodePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (Bytes.size() - i < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) return 0;
    CodePoint = (CodePoint << 6) | (next & 0x3Fu);
  }
  if (CodePoint < min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
    return 0;
  return length;
}

bool AsciiBlock(const uint8_t* Bytes) {
  uint8_t seen = 0;
  for (size_t k = 0; k < kBlock; ++k) seen = static_cast<uint8_t>(seen | Bytes[k]);
  return seen < 0x80;
}

// Decodes into Out, calling OnInvalid(byte, Out) for each byte that starts no valid sequence;
// stops when it returns false. Sets Units to the number of units written.
template <typename Invalid>
bool Decode(std::string_view Bytes, char16_t* Out, size_t& Units, Invalid OnInvalid) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(Bytes.data());
  const size_t size = Bytes.size();
  char16_t* out = Out;
  size_t i = 0;
  bool valid = true;
  while (i < size) {
    // Runs of ASCII are by far the most common content.
    for (; i + kBlock <= size && AsciiBlock(bytes + i); i += kBlock, out += kBlock)
      for (size_t k = 0; k < kBlock; ++k) out[k] = bytes[i + k];
    for (; i < size && bytes[i] < 0x80; ++i) *out++ = bytes[i];
    if (i == size) break;
    char32_t codePoint;
    const size_t length = SequenceAt(Bytes, i, codePoint);
    if (length == 0) {
      if (!OnInvalid(bytes[i], out)) {
        valid = false;
        break;
      }
      ++i;
    } else if (codePoint < 0x10000) {
      *out++ = static_cast<char16_t>(codePoint);
      i += length;
    } else {
      codePoint -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
      i += length;
    }
  }
  Units = static_cast<size_t>(out - Out);
  return valid;
}

bool Escape(uint8_t Byte, char16_t*& Out) {
  *Out++ = static_cast<char16_t>(kEscapeBase + Byte);
  return true;
}

// Appends by decoding into the string's own end; no sequence gives more units than bytes.
template <typename Invalid>
bool DecodeAppending(std::string_view Bytes, std::u16string& Out, Invalid OnInvalid) {
  const size_t start = Out.size();
  Out.resize(start + Bytes.size());
  size_t units;
  const bool valid = Decode(Bytes, Out.data() + start, units, OnInvalid);
  Out.resize(start + units);
  return valid;
}

// Out has room for 3 bytes per unit of Text. Returns the number of bytes written.
size_t EncodeInto(std::u16string_view Text, char* Out, char Replacement) {
  char* out = Out;
  const size_t size = Text.size();
  size_t i = 0;
  while (i < size) {
    for (; i + kBlock <= size; i += kBlock, out += kBlock) {
      char16_t seen = 0;
      for (size_t k = 0; k < kBlock; ++k) seen = static_cast<char16_t>(seen | Text[i + k]);
      if (seen >= 0x80) break;
      for (size_t k = 0; k < kBlock; ++k) out[k] = static_cast<char>(Text[i + k]);
    }
    if (i == size) break;
    char32_t c = Text[i++];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i < size && Text[i] >= 0xDC00 && Text[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[i++] - 0xDC00);
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      *out++ = static_cast<char>(c - kEscapeBase);
      continue;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      *out++ = Replacement;
      continue;
    }
    if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return static_cast<size_t>(out - Out);
}

}  // namespace

bool DecodeUtf8Strict(std::string_view Bytes, std::u16string& Out) {
  return DecodeAppending(Bytes, Out, [](uint8_t, char16_t*&) { return false; });
}

void DecodeUtf8Escaped(std::string_view Bytes, std::u16string& Out) {
  DecodeAppending(Bytes, Out, Escape);
}

size_t DecodeUtf8Escaped(std::string_view Bytes, char16_t* Out) {
  size_t units;
  Decode(Bytes, Out, units, Escape);
  return units;
}

bool IsValidUtf8(std::string_view Bytes) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(Bytes.data());
  size_t i = 0;
  while (i < Bytes.size()) {
    while (i + kBlock <= Bytes.size() && AsciiBlock(bytes + i)) i += kBlock;
    if (i == Bytes.size()) break;
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t codePoint;
    const size_t length = SequenceAt(Bytes, i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

size_t Utf8PieceEnd(std::string_view Bytes, size_t Limit) {
  if (Limit >= Bytes.size()) return Bytes.size();
  // A valid sequence has at most three continuation bytes, each 10xxxxxx; every other byte is a
  // place where decoding stands, whatever came before.
  for (size_t back = 1; back <= 3 && back <= Limit; ++back) {
    const auto byte = static_cast<uint8_t>(Bytes[Limit - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? Limit - back : Limit;
  }
  return Limit;
}

void EncodeUtf8(std::u16string_view Text, std::string& Out, char Replacement) {
  // In pieces, so that the room for the worst case stays small beside a long text.
  constexpr size_t kPiece = 64 * 1024;
  while (!Text.empty()) {
    size_t piece = std::min(Text.size(), kPiece);
    if (piece < Text.size() && Text[piece - 1] >= 0xD800 && Text[piece - 1] <= 0xDBFF) --piece;
    const size_t start = Out.size();
    Out.resize(start + 3 * piece);
    Out.resize(start + EncodeInto(Text.substr(0, piece), Out.data() + start, Replacement));
    Text.remove_prefix(piece);
  }
}
