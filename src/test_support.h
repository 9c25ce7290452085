// Helpers for tests: a temporary folder, file bytes, and running the real program.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // Path of an entry inside the folder; Name uses '/' between folders.
  std::filesystem::path operator/(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// A text of Length code units drawn from Alphabet.
inline std::u16string RandomText(std::mt19937& Random, std::u16string_view Alphabet,
                                 size_t Length) {
  std::uniform_int_distribution<size_t> pick(0, Alphabet.size() - 1);
  std::u16string text;
  for (size_t i = 0; i < Length; ++i) text += Alphabet[pick(Random)];
  return text;
}

struct ProgramResult {
  std::string Out;   // standard output, byte for byte
  std::string Err;   // standard error (on POSIX the beeps arrive here as BEL bytes)
  int ExitCode = -1;
};

struct ProgramOptions {
  std::filesystem::path Program;  // empty: the program the build made
  std::filesystem::path WorkDir;  // empty: the test's own current folder
  std::filesystem::path Output;   // empty: standard output goes to a file of its own
  std::string Input;              // bytes on standard input (a file, never a console)
};

// The program file that the build put beside the test executable.
std::filesystem::path TauscherPath();

// Runs the program with these arguments (UTF-8), standard output and error going to files.
ProgramResult RunTauscher(const std::vector<std::string>& args, const ProgramOptions& options = {});

// Runs the program in Folder as its current folder.
ProgramResult RunTauscherIn(const TempFolder& Folder, const std::vector<std::string>& args);

// Windows only: runs the program with this raw text after the program's path on its command line,
// so that the program's own cutting of the command line is what is tested.
ProgramResult RunTauscherCommandLine(const std::string& tail, const ProgramOptions& options = {});

// Number of beeps in a run's standard error (POSIX; Windows beeps make no output and count 0).
int BeepCount(const ProgramResult& result);
