// What must still happen when a signal ends the process (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT): the
// terminal given back and a temporary file being written removed, so that neither a changed
// terminal nor a stray temporary file outlives the program. All of it is safe in a signal handler.
#pragma once

// Takes over those signals, except where they are ignored (a program started in the background).
void InstallSignalExit();
void SetTerminalRestore(void (*Restore)());
// The temporary file being written now (copied), or nullptr for none.
void SetPendingTemporary(const char* Path);
