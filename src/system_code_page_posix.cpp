// The system code page on POSIX is the character set of the locale.
#include <langinfo.h>
#include <strings.h>

#include <cstring>

#include "charset_codec_posix.h"
#include "platform.h"
#include "utf8.h"

bool OsSystemCodePageIsUtf8() {
  static const bool utf8 = [] {
    const char* name = nl_langinfo(CODESET);
    // The C and POSIX locales report plain ASCII; text beyond it is taken as UTF-8 there.
    return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "utf8") == 0 ||
           strcmp(name, "ANSI_X3.4-1968") == 0 || strcmp(name, "ASCII") == 0 ||
           strcmp(name, "US-ASCII") == 0;
  }();
  return utf8;
}

void OsDecodeSystemCodePage(std::string_view Bytes, std::u16string& Text) {
  if (OsSystemCodePageIsUtf8())
    DecodeUtf8Escaped(Bytes, Text);
  else
    DecodeCharset(nl_langinfo(CODESET), Bytes, Text);
}

void OsEncodeSystemCodePage(std::u16string_view Text, std::string& Bytes) {
  if (OsSystemCodePageIsUtf8())
    EncodeUtf8(Text, Bytes);
  else
    EncodeCharset(nl_langinfo(CODESET), Text, Bytes);
}
