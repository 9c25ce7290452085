#include <signal.h>
#include <unistd.h>

#include <clocale>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "path_text_posix.h"
#include "platform.h"
#include "signal_exit_posix.h"

namespace {
int ArgCount = 0;
char** ArgValues = nullptr;
}  // namespace

void OsStartUp(int argc, char** argv) {
  ArgCount = argc;
  ArgValues = argv;
  std::setlocale(LC_ALL, "");
  // A closed output then fails the write with EPIPE, reported like any failed write.
  signal(SIGPIPE, SIG_IGN);
  InstallSignalExit();
#ifdef __GLIBC__
  // The buffers of one file are freed and taken again for the next: kept by the allocator, they
  // are not given back to the system and faulted in afresh for every file.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

uint32_t OsSetErrorMode(uint32_t) { return 0; }

void OsMessageBeep() {
  const char bell = '\a';
  (void)!write(STDERR_FILENO, &bell, 1);
}

std::u16string OsModuleFileName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<size_t>(length) < sizeof path)
    return FromOsPath(std::string_view(path, static_cast<size_t>(length)));
  return ArgCount > 0 ? FromOsPath(ArgValues[0]) : std::u16string();
}

std::vector<std::u16string> OsProcessArguments() {
  std::vector<std::u16string> arguments;
  // Bytes that are no character survive, so that such a file name can still be found.
  for (int i = 1; i < ArgCount; ++i) OsDecodeSystemCodePage(ArgValues[i], arguments.emplace_back());
  return arguments;
}
