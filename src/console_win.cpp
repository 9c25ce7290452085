/*
 * Carries out the console calls of platform.h on the Windows console: window metrics from the
 * screen buffer, mode flags switched on the standard handles, text encoded to the output code page
 * and written in full, system error texts, and key records read one at a time. The standard
 * handles are fetched again on every call, so each function works on whatever handles are current.
 */
#include <windows.h>

#include "platform.h"

namespace {

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// Sets or clears only Flag and keeps the other mode bits; when GetConsoleMode fails, as for a
// handle that is no console, nothing is changed.
void ChangeMode(HANDLE handle, DWORD flag, bool on) {
  DWORD mode;
  if (!GetConsoleMode(handle, &mode)) return;
  SetConsoleMode(handle, on ? (mode | flag) : (mode & ~flag));
}

// The output's code page, fixed at the first write as the run-time library does.
UINT OutputCodePage() {
  // A console output takes the console's output code page, redirected output the ANSI code page;
  // the static keeps the first answer, so every later write is encoded the same way.
  static const UINT codePage = OsOutputIsConsole() ? GetConsoleOutputCP() : GetACP();
  return codePage;
}

// On Windows wchar_t is a UTF-16 code unit like char16_t; the view has no terminating zero, so
// callers always pass its length with it.
const wchar_t* Wide(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

}  // namespace

bool OsGetScreenBufferInfo(OsScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO raw;
  if (!GetConsoleScreenBufferInfo(Output(), &raw)) return false;
  info.SizeX = raw.dwSize.X;
  info.SizeY = raw.dwSize.Y;
  info.Left = raw.srWindow.Left;
  info.Top = raw.srWindow.Top;
  info.Right = raw.srWindow.Right;
  info.Bottom = raw.srWindow.Bottom;
  info.MaxX = raw.dwMaximumWindowSize.X;
  info.MaxY = raw.dwMaximumWindowSize.Y;
  return true;
}

void OsSetProcessedOutput(bool on) { ChangeMode(Output(), ENABLE_PROCESSED_OUTPUT, on); }

void OsSetProcessedInput(bool on) { ChangeMode(Input(), ENABLE_PROCESSED_INPUT, on); }

bool OsOutputIsConsole() {
  static const bool console = GetFileType(Output()) == FILE_TYPE_CHAR;
  return console;
}

std::string OsEncodeForOutput(std::u16string_view text) {
  // The early return keeps an empty view away from both conversions below.
  if (text.empty()) return {};
  const UINT codePage = OutputCodePage();
  // The first call, with no buffer, only counts the bytes; the second fills a string of exactly
  // that size. In a single-byte code page, three char16_t give three bytes.
  const int length = WideCharToMultiByte(codePage, 0, Wide(text), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, Wide(text), static_cast<int>(text.size()), bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

int OsWriteOutput(std::string_view bytes) {
  const HANDLE output = Output();
  // A missing standard output: the run-time library's "file not open for output".
  if (output == nullptr || output == INVALID_HANDLE_VALUE || GetFileType(output) == FILE_TYPE_UNKNOWN)
    return 105;
  // WriteFile may take fewer bytes than asked, so the written part is dropped and the rest
  // retried; a failure returns the system error code, success returns 0.
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
      return static_cast<int>(GetLastError());
    bytes.remove_prefix(written);
  }
  return 0;
}

std::u16string OsErrorMessage(int code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer; on failure length is 0, and an empty message results.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message(reinterpret_cast<char16_t*>(text), length);
  LocalFree(text);
  // Trailing line breaks, spaces and points are cut, so "Access is denied.\r\n" becomes "Access is
  // denied".
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                              message.back() == u' ' || message.back() == u'.'))
    message.pop_back();
  // A code without a system text gets a number instead, e.g. 1234 gives "Fehler 1234".
  if (message.empty()) {
    message = u"Fehler ";
    for (char digit : std::to_string(code)) message.push_back(static_cast<char16_t>(digit));
  }
  return message;
}

int OsPendingInputRecords() {
  DWORD count = 0;
  // -1 when the input handle is no console.
  if (!GetNumberOfConsoleInputEvents(Input(), &count)) return -1;
  return static_cast<int>(count);
}

bool OsReadInputRecord(InputRecord& record) {
  INPUT_RECORD raw;
  DWORD read = 0;
  // Waits until one event is there and takes exactly that one.
  if (!ReadConsoleInputW(Input(), &raw, 1, &read) || read != 1) return false;
  // Reset first, so records of other event types carry only their type.
  record = InputRecord{};
  record.EventType = raw.EventType;
  if (raw.EventType == KEY_EVENT) {
    record.KeyDown = raw.Event.KeyEvent.bKeyDown != 0;
    record.VirtualKeyCode = raw.Event.KeyEvent.wVirtualKeyCode;
    record.UnicodeChar = static_cast<char16_t>(raw.Event.KeyEvent.uChar.UnicodeChar);
  }
  return true;
}
