/*
 * Runs the built program on Windows through CreateProcessW, with standard input, output and error
 * redirected to files in a fresh TempFolder, then returns their bytes and the exit code.
 * RunTauscher quotes its arguments into one command-line tail. RunTauscherCommandLine takes a tail
 * as it is, so the program's own splitting of the line is what gets tested.
 */
#include <windows.h>

#include <stdexcept>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // Called first with no buffer, MultiByteToWideChar returns the number of UTF-16 units needed;
  // the second call fills them in.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

HANDLE OpenInherited(const fs::path& file, DWORD access, DWORD disposition) {
  // The handle is inheritable, so the child receives it when the process is created with handle
  // inheritance turned on.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE handle = CreateFileW(file.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + file.string());
  return handle;
}

}  // namespace

fs::path TauscherPath() {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  return fs::path(std::wstring(self, length)).parent_path() / "Tauscher.exe";
}

ProgramResult RunTauscherCommandLine(const std::string& tail, const ProgramOptions& options) {
  TempFolder io;
  const fs::path in = io / "in", out = io / "out", err = io / "err";
  WriteBytes(in, options.Input);
  const fs::path program = options.Program.empty() ? TauscherPath() : options.Program;
  // The program path is quoted so that spaces in it keep it one word; the tail follows unchanged.
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + Widen(tail);

  PROCESS_INFORMATION process{};
  const std::wstring workDir = options.WorkDir.wstring();
  // Wine now and then fails to start a process at the first try.
  BOOL started = FALSE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Files are reopened on each attempt, and CREATE_ALWAYS empties any output and error left by a
    // failed try.
    startup.hStdInput = OpenInherited(in, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = OpenInherited(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = OpenInherited(err, GENERIC_WRITE, CREATE_ALWAYS);
    started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_NO_WINDOW, nullptr, workDir.empty() ? nullptr : workDir.c_str(),
                             &startup, &process);
    // The error is read before CloseHandle, which may overwrite the last error.
    if (!started) error = GetLastError();
    // The child holds its own copies, so the parent closes its handles whether or not the process
    // started.
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    if (!started) Sleep(200);
  }
  if (!started)
    throw std::runtime_error("cannot start the program: error " + std::to_string(error));
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  ProgramResult result;
  result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  result.ExitCode = static_cast<int>(exitCode);
  return result;
}

ProgramResult RunTauscher(const std::vector<std::string>& args, const ProgramOptions& options) {
  std::string tail;
  for (const std::string& arg : args) tail += (tail.empty() ? "\"" : " \"") + arg + "\"";
  return RunTauscherCommandLine(tail, options);
}
