// The system code page on POSIX is the character set of the locale.
#include <langinfo.h>

#include "charset_codec_posix.h"
#include "locale_charset_posix.h"
#include "platform.h"
#include "utf8.h"

bool OsSystemCodePageIsUtf8() { return LocaleIsUtf8(); }

void OsDecodeSystemCodePage(std::string_view Bytes, std::u16string& Text) {
  if (LocaleIsUtf8())
    DecodeUtf8Escaped(Bytes, Text);
  else
    DecodeCharset(nl_langinfo(CODESET), Bytes, Text);
}

void OsEncodeSystemCodePage(std::u16string_view Text, std::string& Bytes) {
  if (LocaleIsUtf8())
    EncodeUtf8(Text, Bytes);
  else
    EncodeCharset(nl_langinfo(CODESET), Text, Bytes);
}
