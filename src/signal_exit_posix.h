// What must still happen when a signal ends the process (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT): the
// terminal given back and the temporary files being written removed, so that neither a changed
// terminal nor a stray temporary file outlives the program. All of it is safe in a signal handler.
#pragma once

#include <signal.h>

// Takes over those signals, except where they are ignored (a program started in the background).
void InstallSignalExit();

// Holds those signals back while it lives: a temporary file is made and noted under it, so that a
// signal that comes while the system makes the file finds it noted.
class TExitSignalsHeld {
 public:
  TExitSignalsHeld();
  ~TExitSignalsHeld();
  TExitSignalsHeld(const TExitSignalsHeld&) = delete;
  TExitSignalsHeld& operator=(const TExitSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};
void SetTerminalRestore(void (*Restore)());
// A temporary file being written or flushed (copied), and the end of that. The signals are only
// ever handled on the main thread, so neither call can meet the handler half way.
void AddPendingTemporary(const char* Path);
void RemovePendingTemporary(const char* Path);
