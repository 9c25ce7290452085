// LuKonsole: the console. Window metrics recorded at start-up, text output in the output's code
// page, the banner, and keyboard input from console input records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform.h"

struct TCoord {
  int16_t X = 0;  // columns
  int16_t Y = 0;  // rows
};

struct TConsoleInfo {
  bool NoConsoleWindow = true;
  TCoord MaxWindowSize;
  int16_t WindowLeft = 0, WindowTop = 0, WindowRight = 0, WindowBottom = 0;  // 1-based, inclusive
  TCoord BufferSize;
  int16_t WindowWidth = 0, WindowHeight = 0;
};

extern TConsoleInfo ConsoleInfo;

// Where key records come from: the console, or a prepared list in tests.
class TInputSource {
 public:
  virtual ~TInputSource() = default;
  virtual int Pending() = 0;                   // unread records; -1 when there is no console
  virtual bool Read(InputRecord& record) = 0;  // waits for one; false when none can be read
};

// The metrics for a screen-buffer query; Available is false when the query failed.
TConsoleInfo ConsoleInfoFrom(bool Available, const OsScreenBufferInfo& Raw);

// Module start-up: InitConsole, processed output on, processed input on.
void StartConsole();
void InitConsole();
void SetRawOutput(bool Raw);
void SetCtrlCBreak(bool Enabled);

// Writes Text without a line end. Output to a console appears at once; output to a file or a pipe
// is collected and written in large pieces (FlushConsole). Raises EInOutError when a write fails.
void ConsoleWrite(std::u16string_view Text);
// Writes Text followed by CR LF.
void ConsoleWriteLn(std::u16string_view Text);
// Writes out whatever output is still collected. Raises EInOutError when the write fails.
void FlushConsole();

// The default system beep that comes before every error message.
void Beep();

// For tests of the program's own routines: output is appended to *Capture (a beep as "\a") in place
// of standard output, and keys come from *Keys in place of the console. nullptr restores each.
void SetConsoleCapture(std::u16string* Capture);
void SetConsoleKeys(TInputSource* Keys);

void WriteBanner(std::u16string_view Years, std::u16string_view Version);

// The program file's name on disk, without its folder.
std::u16string ProgramFileName();

bool KeyPressed(TInputSource& Source);
char16_t ReadKey(TInputSource& Source);
bool EscapePressed(TInputSource& Source);

// The same on the console (or the keys set for a test).
bool KeyPressed();
char16_t ReadKey();
bool EscapePressed();
