// Runs the real program on a pseudo-terminal of a given size, for tests of what a user at a
// terminal sees and types.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class TPtyProgram {
 public:
  TPtyProgram(const std::vector<std::string>& Args, int Rows, int Columns = 80,
              const std::filesystem::path& WorkDir = {});
  ~TPtyProgram();
  TPtyProgram(const TPtyProgram&) = delete;
  TPtyProgram& operator=(const TPtyProgram&) = delete;

  // Reads output until Text has appeared (true) or the time is up (false).
  bool WaitFor(const std::string& Text, int Milliseconds = 10000);
  void Send(const std::string& Bytes);
  // Sends the program a signal, as another process would.
  void Signal(int Number);
  // Waits for the end of the program, reading its output; the exit status, or 128 + the signal.
  int Wait(int Milliseconds = 10000);

  // The terminal's settings before the program started, and now.
  const termios& InitialSettings() const { return initial_; }
  termios Settings() const;
  // Everything the program wrote so far (standard output and standard error share the terminal).
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(int Milliseconds);

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  std::string output_;
  termios initial_{};
};

// True when the settings that matter to a user are the same.
bool SameTerminalSettings(const termios& a, const termios& b);
