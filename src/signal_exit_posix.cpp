/*
 * Ends the process on an exit signal only after unlinking every noted temporary file and calling
 * the registered terminal restore, then lets the signal end the process with its default action.
 * Paths live in a fixed table of slots, each with a flag, so the handler needs no allocation.
 */
#include "signal_exit_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*TerminalRestore)() = nullptr;
// Room for the temporary files of the saves that are flushed at the same time.
constexpr int kSlots = 16;
char PendingTemporary[kSlots][4096];
// A slot counts only while its flag is set; its path text may stay behind after removal and is
// then ignored.
volatile sig_atomic_t SlotUsed[kSlots] = {};

void EndBySignal(int Signal) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (SlotUsed[slot]) unlink(PendingTemporary[slot]);
  if (TerminalRestore) TerminalRestore();
  // Restoring the default action before raising lets the process end by this signal, so a parent
  // sees that signal as the cause.
  signal(Signal, SIG_DFL);
  raise(Signal);
}

}  // namespace

void InstallSignalExit() {
  for (int Signal : kExitSignals) {
    struct sigaction current {};
    if (sigaction(Signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction ending {};
    ending.sa_handler = EndBySignal;
    sigemptyset(&ending.sa_mask);
    sigaction(Signal, &ending, nullptr);
  }
}

void SetTerminalRestore(void (*Restore)()) { TerminalRestore = Restore; }

TExitSignalsHeld::TExitSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int Signal : kExitSignals) sigaddset(&held, Signal);
  // The previous mask is kept so the destructor restores exactly what was blocked before,
  // including in nested holds.
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TExitSignalsHeld::~TExitSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void AddPendingTemporary(const char* Path) {
  // The copy needs room for the terminating null, so a path of 4096 bytes or more is not noted.
  if (std::strlen(Path) >= sizeof PendingTemporary[0]) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (SlotUsed[slot]) continue;
    std::strcpy(PendingTemporary[slot], Path);
    // The flag is set only after the copy, so the handler never unlinks a half-copied path.
    SlotUsed[slot] = 1;
    return;
  }
}

void RemovePendingTemporary(const char* Path) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (SlotUsed[slot] && std::strcmp(PendingTemporary[slot], Path) == 0) SlotUsed[slot] = 0;
}
