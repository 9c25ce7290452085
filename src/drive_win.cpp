// The drive check on Windows: the drive part of a path, asked for the volume's size.
#include <windows.h>

#include "platform.h"

std::u16string OsDriveRoot(std::u16string_view FullPath) {
  return IncludeTrailingPathDelimiter(ExtractFileDrive(FullPath));
}

int64_t OsDriveSize(std::u16string_view Root) {
  const std::u16string Terminated(Root);
  ULARGE_INTEGER FreeToCaller, Total;
  if (!GetDiskFreeSpaceExW(reinterpret_cast<LPCWSTR>(Terminated.c_str()), &FreeToCaller, &Total,
                           nullptr))
    return -1;
  return static_cast<int64_t>(Total.QuadPart);
}

std::u16string OsDriveName(std::u16string_view FullPath) {
  std::u16string Drive = ExtractFileDrive(FullPath);
  OsUpperCase(Drive.data(), Drive.size());
  return Drive;
}
