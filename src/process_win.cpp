/*
 * Implements the Windows process functions. Start-up needs nothing. The arguments are cut from the
 * system's own command line rather than taken from argv.
 */
#include <windows.h>

#include "command_line.h"
#include "platform.h"

void OsStartUp(int, char**) {}

uint32_t OsSetErrorMode(uint32_t mode) { return SetErrorMode(mode); }

void OsMessageBeep() { MessageBeep(MB_OK); }

std::u16string OsModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the name was cut, so the buffer doubles and the call
    // repeats.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::u16string(path.begin(), path.end());
}

std::vector<std::u16string> OsProcessArguments() {
  const wchar_t* commandLine = GetCommandLineW();
  return CutCommandLine(reinterpret_cast<const char16_t*>(commandLine));
}
