// Path functions on Windows: '\' and ':' end a folder part; drive letters and \\server\share.
#include <windows.h>

#include "platform.h"

namespace {

constexpr DWORD kErrorsMeaningAbsent[] = {
    ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_NOT_READY,   ERROR_BAD_NETPATH,
    ERROR_BAD_NET_NAME,   ERROR_INVALID_NAME,   ERROR_BAD_PATHNAME};

LPCWSTR Wide(const std::u16string& Text) { return reinterpret_cast<LPCWSTR>(Text.c_str()); }

size_t AfterLastDelimiter(std::u16string_view Path) {
  for (size_t I = Path.size(); I > 0; --I)
    if (Path[I - 1] == u'\\' || Path[I - 1] == u':') return I;
  return 0;
}

// A link or junction counts only when what it points at can be opened.
bool TargetOpens(const std::u16string& Path) {
  const HANDLE Handle =
      CreateFileW(Wide(Path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (Handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(Handle);
  return true;
}

}  // namespace

std::u16string ExpandFileName(std::u16string_view Path) {
  const std::u16string Terminated(Path);
  std::u16string Result(MAX_PATH, u'\0');
  for (;;) {
    const DWORD Length =
        GetFullPathNameW(Wide(Terminated), static_cast<DWORD>(Result.size()),
                         reinterpret_cast<LPWSTR>(Result.data()), nullptr);
    if (Length == 0) return Terminated;  // no full form: the path is used as given
    if (Length < Result.size()) {
      Result.resize(Length);
      return Result;
    }
    Result.resize(Length);  // too small: Length is the size needed, terminator included
  }
}

std::u16string ExtractFilePath(std::u16string_view Path) {
  return std::u16string(Path.substr(0, AfterLastDelimiter(Path)));
}

std::u16string ExtractFileName(std::u16string_view Path) {
  return std::u16string(Path.substr(AfterLastDelimiter(Path)));
}

std::u16string ExtractFileDrive(std::u16string_view Path) {
  if (Path.size() >= 2 && Path[1] == u':') return std::u16string(Path.substr(0, 2));
  if (Path.size() >= 2 && Path[0] == u'\\' && Path[1] == u'\\') {
    // \\server\share: up to the backslash that follows the share name, or the end.
    size_t Backslashes = 0, End = 2;
    while (End < Path.size()) {
      if (Path[End] == u'\\' && ++Backslashes == 2) break;
      ++End;
    }
    return std::u16string(Path.substr(0, End));
  }
  return {};
}

std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path) {
  std::u16string Result(Path);
  if (Result.empty() || Result.back() != u'\\') Result += u'\\';
  return Result;
}

bool DirectoryExists(std::u16string_view Path) {
  const std::u16string Terminated(Path);
  const DWORD Attributes = GetFileAttributesW(Wide(Terminated));
  if (Attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD Error = GetLastError();
    for (const DWORD Absent : kErrorsMeaningAbsent)
      if (Error == Absent) return false;
    return true;  // there, but not to be looked at (access denied and the like)
  }
  if ((Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  if ((Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return TargetOpens(Terminated);
  return true;
}
