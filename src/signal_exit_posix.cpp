#include "signal_exit_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {

void (*TerminalRestore)() = nullptr;
char PendingTemporary[4096];
volatile sig_atomic_t HasPendingTemporary = 0;

void EndBySignal(int Signal) {
  if (HasPendingTemporary) unlink(PendingTemporary);
  if (TerminalRestore) TerminalRestore();
  signal(Signal, SIG_DFL);
  raise(Signal);
}

}  // namespace

void InstallSignalExit() {
  for (int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    if (sigaction(Signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction ending {};
    ending.sa_handler = EndBySignal;
    sigemptyset(&ending.sa_mask);
    sigaction(Signal, &ending, nullptr);
  }
}

void SetTerminalRestore(void (*Restore)()) { TerminalRestore = Restore; }

void SetPendingTemporary(const char* Path) {
  HasPendingTemporary = 0;
  if (Path == nullptr || std::strlen(Path) >= sizeof PendingTemporary) return;
  std::strcpy(PendingTemporary, Path);
  HasPendingTemporary = 1;
}
