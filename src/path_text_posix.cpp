#include "path_text_posix.h"

namespace {

void AppendUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at Pos, or 0 when the byte there starts none.
size_t SequenceLength(std::string_view Bytes, size_t Pos, char32_t& C) {
  const auto Byte = [&](size_t I) { return static_cast<unsigned char>(Bytes[I]); };
  const unsigned char Lead = Byte(Pos);
  size_t Length;
  char32_t Min;
  if (Lead < 0x80) {
    C = Lead;
    return 1;
  } else if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2, Min = 0x80, C = Lead & 0x1F;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3, Min = 0x800, C = Lead & 0x0F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4, Min = 0x10000, C = Lead & 0x07;
  } else {
    return 0;
  }
  if (Pos + Length > Bytes.size()) return 0;
  for (size_t I = 1; I < Length; ++I) {
    if ((Byte(Pos + I) & 0xC0) != 0x80) return 0;
    C = (C << 6) | (Byte(Pos + I) & 0x3F);
  }
  if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return 0;
  return Length;
}

}  // namespace

std::string OsPath(std::u16string_view Path) {
  std::string Out;
  Out.reserve(Path.size());
  for (size_t I = 0; I < Path.size(); ++I) {
    const char16_t Unit = Path[I];
    if (Unit >= 0xDC80 && Unit <= 0xDCFF) {
      Out += static_cast<char>(Unit - 0xDC00);  // a byte that came in as no UTF-8
    } else if (Unit >= 0xD800 && Unit <= 0xDBFF && I + 1 < Path.size() && Path[I + 1] >= 0xDC00 &&
               Path[I + 1] <= 0xDFFF) {
      AppendUtf8(Out, 0x10000 + ((char32_t(Unit) - 0xD800) << 10) + (char32_t(Path[I + 1]) - 0xDC00));
      ++I;
    } else if (Unit >= 0xD800 && Unit <= 0xDFFF) {
      AppendUtf8(Out, 0xFFFD);  // an unpaired surrogate has no UTF-8 form
    } else {
      AppendUtf8(Out, Unit);
    }
  }
  return Out;
}

std::u16string FromOsPath(std::string_view Bytes) {
  std::u16string Out;
  Out.reserve(Bytes.size());
  size_t Pos = 0;
  while (Pos < Bytes.size()) {
    char32_t C = 0;
    const size_t Length = SequenceLength(Bytes, Pos, C);
    if (Length == 0) {
      Out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(Bytes[Pos]));
      ++Pos;
      continue;
    }
    if (C >= 0x10000) {
      Out += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
      Out += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
    } else {
      Out += static_cast<char16_t>(C);
    }
    Pos += Length;
  }
  return Out;
}
