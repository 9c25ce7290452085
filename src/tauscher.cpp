/*
 * Runs one invocation: platform and console start-up, banner, command-line check and job, then a
 * last-chance report of any failure. Allocation failures are turned into the program's own
 * exception so a single handler reports every failure the same way. The process error mode is
 * changed at the start and set back on both the normal and the reported-failure path.
 */
#include "tauscher.h"

#include <new>

#include "check_command_line.h"
#include "exceptions.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "platform.h"
#include "run.h"

TJobSettings JobSettings;

namespace {

uint32_t OldErrorMode = 0;
int ExitStatus = 0;

constexpr char16_t kYears[] = u"2010-2019";
constexpr char16_t kVersion[] = u"V1.01";

void ReportFailure(const Exception& failure) {
  OsMessageBeep();
  ConsoleWriteLn(u"");
  // The empty line before the message keeps it apart from whatever was written earlier.
  ConsoleWriteLn(std::u16string(failure.ClassName()) + u": " + failure.Message);
}

}  // namespace

void StartUp() {
  // Resetting here lets a second invocation in the same process start from clean state.
  ExitStatus = 0;
  JobSettings = TJobSettings{};
  ConsoleWriteLn(u"");
  WriteBanner(kYears, kVersion);
  ConsoleWriteLn(u"");
}

void RestoreErrorMode() { OsSetErrorMode(OldErrorMode); }

int TauscherMain(int argc, char** argv) {
  OsStartUp(argc, argv);
  StartConsole();
  try {
    try {
      OldErrorMode = OsSetErrorMode(kSemFailCriticalErrors);
      StartUp();
      if (CheckCommandLine()) Run();
      FlushConsole();
    } catch (const std::bad_alloc&) {
      // Turned into EOutOfMemory so the outer handler reports it like any other failure.
      throw EOutOfMemory();
    }
  } catch (const Exception& failure) {
    try {
      ReportFailure(failure);
      FlushConsole();
    } catch (const Exception&) {
      // The output itself has failed; there is nowhere left to report it.
    }
  }
  RestoreErrorMode();
  return ExitStatus;
}
