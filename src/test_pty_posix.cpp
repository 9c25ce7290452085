/*
 * Starts the built program in a new session whose controlling terminal is a fresh pseudo-terminal,
 * with standard input, output and error all on its slave side. The test talks to it through the
 * master: Send types bytes, and every read appends to one output buffer that WaitFor searches and
 * Wait drains. A child still running when the object dies is killed and reaped.
 */
#include "test_pty_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "test_support.h"

TPtyProgram::TPtyProgram(const std::vector<std::string>& Args, int Rows, int Columns,
                         const std::filesystem::path& WorkDir) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(Rows);
  size.ws_col = static_cast<unsigned short>(Columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("no pseudo-terminal");
  // Taken before the child starts, so it can be compared with the settings after the program ends.
  tcgetattr(slave_, &initial_);
  const std::string program = TauscherPath().string();
  std::vector<char*> argv;
  // The argument list is built before fork, so the child needs no allocation before exec.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : Args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    setsid();
    // The slave becomes the controlling terminal, so control characters typed through the master
    // raise signals in the program.
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    close(master_);
    close(slave_);
    // The exit codes 126 and 127 mark a failed chdir and a failed exec.
    if (!WorkDir.empty() && chdir(WorkDir.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

TPtyProgram::~TPtyProgram() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

bool TPtyProgram::ReadSome(int Milliseconds) {
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, Milliseconds) <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  output_.append(buffer, static_cast<size_t>(count));
  return true;
}

bool TPtyProgram::WaitFor(const std::string& Text, int Milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  // The whole output so far is searched, so text that arrived earlier also counts.
  while (output_.find(Text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    ReadSome(static_cast<int>(left.count()));
  }
  return true;
}

void TPtyProgram::Send(const std::string& Bytes) {
  if (write(master_, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
    throw std::runtime_error("cannot type");
}

void TPtyProgram::Signal(int Number) { kill(child_, Number); }

int TPtyProgram::Wait(int Milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  int status = 0;
  for (;;) {
    // Output is drained before each check so a program writing much is not held up by a full
    // terminal buffer.
    while (ReadSome(0)) {
    }
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    // On timeout child_ stays set, so the destructor kills the still running program.
    if (std::chrono::steady_clock::now() > end) return -1;
    ReadSome(20);
  }
  // Reaped already; the destructor must not signal or wait for this process id again.
  child_ = -1;
  while (ReadSome(0)) {
  }
  // For example, a program ended by SIGINT (2) gives 130.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

termios TPtyProgram::Settings() const {
  termios settings{};
  // Read through the parent's own slave descriptor, so it shows changes the program made.
  tcgetattr(slave_, &settings);
  return settings;
}

bool SameTerminalSettings(const termios& a, const termios& b) {
  // Only the flags and control characters are compared; the line speeds are not.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
