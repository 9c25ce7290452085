// The operating-system facilities the program uses, and nothing else. Each has one Windows
// implementation (files ending in _win.cpp) and one POSIX implementation (_posix.cpp); the rest of
// the program includes no system header. Texts cross this line as UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------------------- Process

// Platform start-up, run once before anything else: locale, signal handling, the process
// arguments (POSIX takes them from main's argv; Windows reads its own command line).
void OsStartUp(int argc, char** argv);

inline constexpr uint32_t kSemFailCriticalErrors = 1;
// Sets the process error mode and returns the previous one (POSIX: no effect, returns 0).
uint32_t OsSetErrorMode(uint32_t mode);

// The default system beep, MessageBeep(MB_OK). POSIX: the BEL byte on standard error.
void OsMessageBeep();

// Full path of the running program file as the system reports it (not from the command line).
std::u16string OsModuleFileName();

// The process arguments after the program's own path: ParamStr(1) .. ParamStr(ParamCount).
std::vector<std::u16string> OsProcessArguments();

// ---------------------------------------------------------------------------------------- Console

// Raw screen-buffer values of the console on standard output, 0-based as the system gives them.
struct OsScreenBufferInfo {
  int16_t SizeX = 0, SizeY = 0;              // dwSize
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // srWindow
  int16_t MaxX = 0, MaxY = 0;                // dwMaximumWindowSize
};
// False when standard output has no console window (redirected, or no console).
bool OsGetScreenBufferInfo(OsScreenBufferInfo& info);

// Processed output (control characters acted on) and processed input (Ctrl+C ends the process).
// POSIX: processed input on switches a terminal on standard input to non-canonical input without
// echo, keeping signals; the former terminal settings come back on every way out of the process.
void OsSetProcessedOutput(bool on);
void OsSetProcessedInput(bool on);

// True when standard output is a console (a terminal): text must appear at once.
bool OsOutputIsConsole();
// The text in the code page of standard output (console code page, else the system code page).
std::string OsEncodeForOutput(std::u16string_view text);
// Writes bytes to standard output; returns 0 or the system's error code.
int OsWriteOutput(std::string_view bytes);
// The system's text for an error code.
std::u16string OsErrorMessage(int code);

// One console input record, reduced to the fields the program looks at.
inline constexpr uint16_t kKeyEvent = 1;
inline constexpr uint16_t kVkEscape = 27;
struct InputRecord {
  uint16_t EventType = 0;
  bool KeyDown = false;
  uint16_t VirtualKeyCode = 0;
  char16_t UnicodeChar = 0;
};
// Number of unread input records on standard input; -1 when standard input is no console.
int OsPendingInputRecords();
// Reads one record, waiting while none is there; false when no record can be read.
bool OsReadInputRecord(InputRecord& record);

// ------------------------------------------------------------------------------------------- Text

// The uppercase form of each of the 65,536 UTF-16 code units, one unit for one (Windows:
// CharUpperBuffW; POSIX: the simple Unicode uppercase mapping). Surrogate code units map to
// themselves. Built on first use.
const char16_t* OsUpperCaseTable();
// Uppercases in place through that table, code unit by code unit.
void OsUpperCase(char16_t* text, size_t length);

// ------------------------------------------------------------------------------ System code page

// True when the system code page is UTF-8: Windows GetACP() 65001; POSIX a UTF-8 locale, the C and
// POSIX locales included.
bool OsSystemCodePageIsUtf8();
// Appends Bytes, text in the system code page, decoded. Never fails. A byte that forms no character
// becomes U+DC00 + byte where the platform allows it (a UTF-8 code page; POSIX always), so that
// encoding gives the same bytes again; elsewhere the round trip may differ.
void OsDecodeSystemCodePage(std::string_view Bytes, std::u16string& Text);
// Appends Text encoded in the system code page. A character the code page lacks becomes a similar
// one or the code page's replacement character.
void OsEncodeSystemCodePage(std::u16string_view Text, std::string& Bytes);

// ------------------------------------------------------------------------------- Paths and drives

// The path functions of the run-time library. Windows: '\\' and ':' end a folder part, drive letters
// and \\server\share prefixes. POSIX: '/' and '\\' both separate folders, there are no drives.
std::u16string ExpandFileName(std::u16string_view Path);
std::u16string ExtractFilePath(std::u16string_view Path);
std::u16string ExtractFileName(std::u16string_view Path);
std::u16string ExtractFileDrive(std::u16string_view Path);
std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path);
// True when Path is a folder, following links; see the error rule in the implementations.
bool DirectoryExists(std::u16string_view Path);

// Where the size of the drive holding an expanded path is asked. Windows: its drive part with a
// backslash after it; a lone backslash, the current drive's root, when it has none. POSIX: the nearest
// folder of the path that is there, or the first one whose look-up fails for a reason other than
// absence (a broken mount), so that the query reports that failure.
std::u16string OsDriveRoot(std::u16string_view FullPath);
// Total bytes of the volume holding Root as the calling user sees it; -1 when the query fails.
int64_t OsDriveSize(std::u16string_view Root);
// How a message names the drive of an expanded path: Windows its drive part in upper case, POSIX the
// folder that OsDriveRoot gives.
std::u16string OsDriveName(std::u16string_view FullPath);

// ------------------------------------------------------------------------------- Files and folders

class TDisk;
// The real file system (disk.h).
TDisk& OsRealDisk();
