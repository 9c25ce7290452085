/*
 * Runs the built program in a child process with standard input, output and error bound to files
 * in a fresh TempFolder, then collects what it wrote and its exit status; raw command lines are
 * refused here.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "test_support.h"

namespace fs = std::filesystem;

fs::path TauscherPath() {
  char self[4096];
  // readlink does not end the text with a NUL, so the returned length marks where it ends.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) throw std::runtime_error("cannot find the test program");
  return fs::path(std::string(self, static_cast<size_t>(length))).parent_path() / "tauscher";
}

ProgramResult RunTauscher(const std::vector<std::string>& args, const ProgramOptions& options) {
  TempFolder io;
  const fs::path in = io / "in", out = io / "out", err = io / "err";
  WriteBytes(in, options.Input);
  const std::string program = (options.Program.empty() ? TauscherPath() : options.Program).string();
  const fs::path output = options.Output.empty() ? out : options.Output;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int inFd = open(in.c_str(), O_RDONLY);
    const int outFd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The codes 126 and 127 tell a failed setup from a failed execv, since the child cannot throw
    // an exception back to the test.
    if (inFd < 0 || outFd < 0 || errFd < 0) _exit(126);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (!options.WorkDir.empty() && chdir(options.WorkDir.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // The wait is retried until the child is reaped, for example after a signal interrupts it.
  while (waitpid(child, &status, 0) < 0) {
  }
  ProgramResult result;
  if (options.Output.empty()) result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  // A child killed by a signal reports 128 plus the signal number, so signal 9 gives 137.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult RunTauscherCommandLine(const std::string&, const ProgramOptions&) {
  throw std::logic_error("raw command lines exist on Windows only");
}
