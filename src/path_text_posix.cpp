/*
 * Converts paths between UTF-16 and the system's UTF-8 bytes, escaping bytes that are no UTF-8.
 */
#include "path_text_posix.h"

#include "utf8.h"

std::string OsPath(std::u16string_view Path) {
  std::string Bytes;
  EncodeUtf8(Path, Bytes);
  return Bytes;
}

std::u16string FromOsPath(std::string_view Bytes) {
  std::u16string Path;
  DecodeUtf8Escaped(Bytes, Path);
  return Path;
}
