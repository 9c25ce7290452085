// The console on a POSIX terminal: window metrics from the terminal size, key records from the
// terminal's bytes, and the terminal settings given back on every way out.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "signal_exit_posix.h"
#include "terminal_keys.h"

namespace {

// How long to wait for the rest of an escape sequence before a lone ESC counts as the Escape key.
constexpr int kEscapeSettleMilliseconds = 40;

struct SavedTerminal {
  bool saved = false;
  termios settings{};
};
SavedTerminal SavedInput, SavedOutput;

void RestoreTerminal() {
  if (SavedOutput.saved) tcsetattr(STDOUT_FILENO, TCSANOW, &SavedOutput.settings);
  if (SavedInput.saved) tcsetattr(STDIN_FILENO, TCSANOW, &SavedInput.settings);
}

void InstallRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreTerminal);
  SetTerminalRestore(RestoreTerminal);
}

// Changes the terminal flags of Fd; the first change remembers the settings to give back.
void ChangeTerminal(int Fd, SavedTerminal& Saved, tcflag_t termios::*Field, tcflag_t Flags,
                    bool On, bool NonCanonical) {
  termios settings;
  if (!isatty(Fd) || tcgetattr(Fd, &settings) != 0) return;
  termios changed = settings;
  changed.*Field = On ? (changed.*Field | Flags) : (changed.*Field & ~Flags);
  if (NonCanonical) {
    changed.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    changed.c_cc[VMIN] = 1;
    changed.c_cc[VTIME] = 0;
  }
  if (memcmp(&changed, &settings, sizeof settings) == 0) return;
  if (!Saved.saved) {
    Saved.saved = true;
    Saved.settings = settings;
    InstallRestore();
  }
  tcsetattr(Fd, TCSANOW, &changed);
}

char16_t DecodeLocaleByte(unsigned char byte) {
  std::u16string text;
  OsDecodeSystemCodePage(std::string_view(reinterpret_cast<char*>(&byte), 1), text);
  return text.empty() ? u'\uFFFD' : text[0];
}

TTerminalKeyDecoder& Keys() {
  static TTerminalKeyDecoder decoder(OsSystemCodePageIsUtf8(), DecodeLocaleByte);
  return decoder;
}

enum class KeyBytes { Read, None, End };

// Waits up to Milliseconds (-1: without limit) for bytes and feeds them to the decoder.
KeyBytes ReadKeyBytes(int Milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready;
  while ((ready = poll(&input, 1, Milliseconds)) < 0 && errno == EINTR) {
  }
  if (ready == 0) return KeyBytes::None;
  char buffer[256];
  ssize_t count = -1;
  while (ready > 0 && (count = read(STDIN_FILENO, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (count <= 0) return KeyBytes::End;
  Keys().Feed(std::string_view(buffer, static_cast<size_t>(count)));
  return KeyBytes::Read;
}

// An ESC or unfinished sequence at the end gets a moment for the rest of its bytes.
void SettleKeys() {
  if (Keys().Unsettled() && (ReadKeyBytes(kEscapeSettleMilliseconds) != KeyBytes::Read ||
                             Keys().Unsettled()))
    Keys().Settle();
}

bool InputIsTerminal() {
  static const bool terminal = isatty(STDIN_FILENO);
  return terminal;
}

}  // namespace

bool OsGetScreenBufferInfo(OsScreenBufferInfo& info) {
  winsize size{};
  if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
      size.ws_row == 0)
    return false;
  const auto columns = static_cast<int16_t>(size.ws_col), rows = static_cast<int16_t>(size.ws_row);
  info.SizeX = info.MaxX = columns;
  info.SizeY = info.MaxY = rows;
  info.Left = info.Top = 0;
  info.Right = static_cast<int16_t>(columns - 1);
  info.Bottom = static_cast<int16_t>(rows - 1);
  return true;
}

void OsSetProcessedOutput(bool on) {
  ChangeTerminal(STDOUT_FILENO, SavedOutput, &termios::c_oflag, OPOST, on, false);
}

void OsSetProcessedInput(bool on) {
  ChangeTerminal(STDIN_FILENO, SavedInput, &termios::c_lflag, ISIG, on, true);
}

bool OsOutputIsConsole() {
  static const bool console = isatty(STDOUT_FILENO);
  return console;
}

std::string OsEncodeForOutput(std::u16string_view text) {
  std::string bytes;
  OsEncodeSystemCodePage(text, bytes);
  return bytes;
}

int OsWriteOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

std::u16string OsErrorMessage(int code) {
  std::u16string text;
  OsDecodeSystemCodePage(strerror(code), text);
  return text;
}

int OsPendingInputRecords() {
  if (!InputIsTerminal()) return -1;
  while (ReadKeyBytes(0) == KeyBytes::Read) {
  }
  SettleKeys();
  return static_cast<int>(Keys().Records().size());
}

bool OsReadInputRecord(InputRecord& record) {
  if (!InputIsTerminal()) return false;
  while (Keys().Records().empty()) {
    if (ReadKeyBytes(-1) != KeyBytes::Read) return false;
    SettleKeys();
  }
  record = Keys().Records().front();
  Keys().Records().pop_front();
  return true;
}
