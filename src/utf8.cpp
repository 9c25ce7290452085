#include "utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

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

void Append(char32_t CodePoint, std::u16string& Out) {
  if (CodePoint < 0x10000) {
    Out.push_back(static_cast<char16_t>(CodePoint));
  } else {
    CodePoint -= 0x10000;
    Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
    Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
  }
}

// Decodes, calling OnInvalid(byte) for each byte that starts no valid sequence; stops when it
// returns false.
template <typename Invalid>
bool Decode(std::string_view Bytes, std::u16string& Out, Invalid OnInvalid) {
  Out.reserve(Out.size() + Bytes.size());
  size_t i = 0;
  while (i < Bytes.size()) {
    // Runs of ASCII are by far the most common content.
    while (i < Bytes.size() && static_cast<uint8_t>(Bytes[i]) < 0x80)
      Out.push_back(static_cast<char16_t>(Bytes[i++]));
    if (i == Bytes.size()) break;
    char32_t codePoint;
    const size_t length = SequenceAt(Bytes, i, codePoint);
    if (length == 0) {
      if (!OnInvalid(static_cast<uint8_t>(Bytes[i]))) return false;
      ++i;
    } else {
      Append(codePoint, Out);
      i += length;
    }
  }
  return true;
}

}  // namespace

bool DecodeUtf8Strict(std::string_view Bytes, std::u16string& Out) {
  return Decode(Bytes, Out, [](uint8_t) { return false; });
}

void DecodeUtf8Escaped(std::string_view Bytes, std::u16string& Out) {
  Decode(Bytes, Out, [&Out](uint8_t byte) {
    Out.push_back(static_cast<char16_t>(kEscapeBase + byte));
    return true;
  });
}

void EncodeUtf8(std::u16string_view Text, std::string& Out, char Replacement) {
  Out.reserve(Out.size() + Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c < 0x80) {
      Out.push_back(static_cast<char>(c));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
        Text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      Out.push_back(static_cast<char>(c - kEscapeBase));
      continue;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      Out.push_back(Replacement);
      continue;
    }
    if (c < 0x800) {
      Out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
      Out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      Out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
      Out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      Out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      Out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    Out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
