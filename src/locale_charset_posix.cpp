/*
 * Converts text between the locale's character set and UTF-16. When the locale's codeset counts as
 * UTF-8, the UTF-8 routines do the work. Otherwise iconv converts to or from UTF-16LE one
 * character at a time, so a bad byte or a missing character costs only that character. When iconv
 * cannot open a converter for the codeset, decoding maps each byte to the unit of the same value
 * and encoding keeps only ASCII.
 */
#include "locale_charset_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <strings.h>

#include <cerrno>
#include <cstring>

#include "utf8.h"

namespace {

const char* Codeset() { return nl_langinfo(CODESET); }

bool IsUtf8Name(const char* name) {
  // The C and POSIX locales report plain ASCII; text beyond it is taken as UTF-8 there.
  return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0 ||
         strcmp(name, "ANSI_X3.4-1968") == 0 || strcmp(name, "ASCII") == 0 ||
         strcmp(name, "US-ASCII") == 0;
}

// Converts one piece with iconv; false when the piece cannot be converted as a whole.
bool Convert(iconv_t converter, const char* in, size_t inSize, std::string& out) {
  // Resets the converter's shift state, so each piece converts as if it were the whole text.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char buffer[64];
  char* source = const_cast<char*>(in);
  while (inSize > 0) {
    char* target = buffer;
    size_t room = sizeof buffer;
    const size_t done = iconv(converter, &source, &inSize, &target, &room);
    out.append(buffer, static_cast<size_t>(target - buffer));
    // E2BIG only means the 64-byte buffer filled; what fit is already appended and the loop goes
    // on. Any other failure, such as an invalid or incomplete sequence, ends with false and leaves
    // the partial output in out for the caller to discard.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) return false;
  }
  char* target = buffer;
  size_t room = sizeof buffer;
  // A call without input writes any closing shift sequence that the target set needs.
  iconv(converter, nullptr, nullptr, &target, &room);
  out.append(buffer, static_cast<size_t>(target - buffer));
  return true;
}

}  // namespace

bool LocaleIsUtf8() { return IsUtf8Name(Codeset()); }

std::u16string DecodeLocale(std::string_view Bytes) {
  std::u16string text;
  if (LocaleIsUtf8()) {
    DecodeUtf8Escaped(Bytes, text);
    // Any unit from 0xDC80 to 0xDCFF that the escaped decoding yields is turned into U+FFFD.
    for (char16_t& c : text)
      if (c >= 0xDC80 && c <= 0xDCFF) c = u'\uFFFD';  // escapes only make sense for file bytes
    return text;
  }
  iconv_t converter = iconv_open("UTF-16LE", Codeset());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    for (char c : Bytes) text.push_back(static_cast<unsigned char>(c));
    return text;
  }
  // Byte by byte keeps an unconvertible byte from spoiling the rest; multi-byte sets get up to
  // four bytes to form a character.
  for (size_t i = 0; i < Bytes.size();) {
    std::string units;
    // Tries the prefixes of 1 to 4 bytes at i in turn and keeps the first that converts whole. A
    // two-byte character fails as incomplete at length 1 and succeeds at length 2, so i advances
    // by 2.
    size_t used = 1;
    while (used <= 4 && i + used <= Bytes.size() &&
           !Convert(converter, Bytes.data() + i, used, units)) {
      units.clear();
      ++used;
    }
    // When no prefix converted, or the text ended first, one U+FFFD stands for the byte at i and
    // the search restarts at the next byte.
    if (used > 4 || i + used > Bytes.size()) {
      text.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    // UTF-16LE puts the low byte first, so the bytes 0x41 0x00 make U+0041.
    for (size_t k = 0; k + 1 < units.size(); k += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(units[k]) |
                                           (static_cast<unsigned char>(units[k + 1]) << 8)));
    i += used;
  }
  iconv_close(converter);
  return text;
}

std::string EncodeLocale(std::u16string_view Text) {
  std::string bytes;
  if (LocaleIsUtf8()) {
    EncodeUtf8(Text, bytes);
    return bytes;
  }
  iconv_t converter = iconv_open(Codeset(), "UTF-16LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    for (char16_t c : Text) bytes.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return bytes;
  }
  for (size_t i = 0; i < Text.size(); ++i) {
    // A high surrogate followed by a low one goes to iconv as one four-byte piece; a surrogate
    // without its partner goes alone.
    const bool pair = Text[i] >= 0xD800 && Text[i] <= 0xDBFF && i + 1 < Text.size() &&
                      Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF;
    const size_t units = pair ? 2 : 1;
    char le[4];
    for (size_t k = 0; k < units; ++k) {
      le[2 * k] = static_cast<char>(Text[i + k] & 0xFF);
      le[2 * k + 1] = static_cast<char>(Text[i + k] >> 8);
    }
    std::string piece;
    bytes += Convert(converter, le, 2 * units, piece) ? piece : std::string("?");
    // Together with the loop's own increment, this moves past both units of a pair.
    i += units - 1;
  }
  iconv_close(converter);
  return bytes;
}
