/*
 * Keeps the console's window metrics and carries text and keys between the program and the
 * platform layer. Output passes through ConsoleWrite. A capture string set by a test takes it
 * unchanged; otherwise it is encoded for the output and either written at once to a console or
 * gathered in Collected until FlushConsole. Key input comes from Keyboard, which prefers a test's
 * source over the console, and ReadKey flushes gathered output before it waits.
 */
#include "lu_konsole.h"

#include "exceptions.h"

// Keeps its defaults, with NoConsoleWindow true, until InitConsole runs.
TConsoleInfo ConsoleInfo;

namespace {

// Output to a file or a pipe is collected up to this size before it is written.
constexpr size_t kCollectLimit = 64 * 1024;

std::string Collected;
std::u16string* Capture = nullptr;
TInputSource* TestKeys = nullptr;

class TConsoleInput : public TInputSource {
 public:
  int Pending() override { return OsPendingInputRecords(); }
  bool Read(InputRecord& record) override { return OsReadInputRecord(record); }
};

// The console source is created on first use and kept; a test source replaces it for as long as it
// is set.
TInputSource& Keyboard() {
  static TConsoleInput console;
  return TestKeys ? *TestKeys : console;
}

constexpr char16_t kBuildTag[] = u"Build 2019-101";
constexpr char16_t kMakerNotice[] = u"Freie Software, ";
constexpr char16_t kMakerName[] = u"Tauscher-Projekt";
constexpr char16_t kEMail[] = u"tauscher@example.com";
constexpr char16_t kWebAddress[] = u"https://www.example.org/tauscher";

}  // namespace

TConsoleInfo ConsoleInfoFrom(bool Available, const OsScreenBufferInfo& Raw) {
  TConsoleInfo info;
  // Without a query result, or with a non-positive largest window size, every metric stays zero
  // and NoConsoleWindow stays true.
  if (!Available || Raw.MaxX <= 0 || Raw.MaxY <= 0) return info;
  const auto plusOne = [](int16_t value) { return static_cast<int16_t>(value + 1); };
  info.NoConsoleWindow = false;
  info.MaxWindowSize = {Raw.MaxX, Raw.MaxY};
  info.WindowLeft = plusOne(Raw.Left);
  info.WindowTop = plusOne(Raw.Top);
  info.WindowRight = plusOne(Raw.Right);
  info.WindowBottom = plusOne(Raw.Bottom);
  info.BufferSize = {Raw.SizeX, Raw.SizeY};
  // Bounds are inclusive: a raw window from column 0 to 79 becomes 1 to 80, and 80 - 1 + 1 gives a
  // width of 80.
  info.WindowWidth = static_cast<int16_t>(info.WindowRight - info.WindowLeft + 1);
  info.WindowHeight = static_cast<int16_t>(info.WindowBottom - info.WindowTop + 1);
  return info;
}

void InitConsole() {
  OsScreenBufferInfo raw;
  const bool available = OsGetScreenBufferInfo(raw);
  ConsoleInfo = ConsoleInfoFrom(available, raw);
}

void SetRawOutput(bool Raw) { OsSetProcessedOutput(!Raw); }

void SetCtrlCBreak(bool Enabled) { OsSetProcessedInput(Enabled); }

// InitConsole comes first so the metrics are in ConsoleInfo before output starts; processed output
// and Ctrl+C handling are then switched on.
void StartConsole() {
  InitConsole();
  SetRawOutput(false);
  SetCtrlCBreak(true);
}

void ConsoleWrite(std::u16string_view Text) {
  if (Capture) {
    // A capture takes even empty text and skips encoding and flushing.
    Capture->append(Text);
    return;
  }
  if (Text.empty()) return;
  Collected += OsEncodeForOutput(Text);
  // A console shows each write at once; a file or pipe waits until 64 KiB are gathered.
  if (OsOutputIsConsole() || Collected.size() >= kCollectLimit) FlushConsole();
}

void ConsoleWriteLn(std::u16string_view Text) {
  std::u16string line;
  line.reserve(Text.size() + 2);
  // Text and line end are joined so they go out as one write.
  line.append(Text).append(u"\r\n");
  ConsoleWrite(line);
}

void FlushConsole() {
  if (Collected.empty()) return;
  const int error = OsWriteOutput(Collected);
  // What could not be written is dropped; the next write starts clean.
  Collected.clear();
  if (error != 0) throw EInOutError(error, OsErrorMessage(error));
}

void Beep() {
  if (Capture)
    Capture->push_back(u'\a');
  else
    OsMessageBeep();
}

void SetConsoleCapture(std::u16string* Capture_) { Capture = Capture_; }

void SetConsoleKeys(TInputSource* Keys) { TestKeys = Keys; }

std::u16string ProgramFileName() { return ExtractFileName(OsModuleFileName()); }

void WriteBanner(std::u16string_view Years, std::u16string_view Version) {
  ConsoleWriteLn(ProgramFileName() + u" " + std::u16string(Version) + u" (" + kBuildTag + u")");
  // Written without a line end so that the maker name follows on the same line.
  ConsoleWrite(kMakerNotice);
  ConsoleWriteLn(std::u16string(kMakerName) + u" " + std::u16string(Years));
  ConsoleWriteLn(std::u16string(u"    E-Mail: ") + kEMail + u", Internet: " + kWebAddress);
}

bool KeyPressed(TInputSource& Source) { return Source.Pending() > 0; }

char16_t ReadKey(TInputSource& Source) {
  InputRecord record;
  // Every record other than a key press with a character, such as a release or a press with
  // character 0, is consumed and skipped.
  while (Source.Read(record)) {
    if (record.EventType == kKeyEvent && record.KeyDown && record.UnicodeChar != 0)
      return record.UnicodeChar;
  }
  // No keyboard: answer as if Enter was pressed, so a prompt never hangs and never cancels.
  return 13;
}

bool EscapePressed(TInputSource& Source) {
  InputRecord record;
  // Reads only while records are pending, so it never waits; records after an Escape press stay
  // for later calls.
  while (KeyPressed(Source)) {
    if (!Source.Read(record)) return false;
    if (record.EventType == kKeyEvent && record.KeyDown && record.VirtualKeyCode == kVkEscape)
      return true;
  }
  return false;
}

bool KeyPressed() { return KeyPressed(Keyboard()); }

char16_t ReadKey() {
  // A prompt written to a file or a pipe must be out before the wait.
  if (!Capture) FlushConsole();
  return ReadKey(Keyboard());
}

bool EscapePressed() { return EscapePressed(Keyboard()); }
