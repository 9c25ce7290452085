/*
 * Gives tests a scratch folder that exists from construction to destruction, whole-file byte
 * reading and writing, and runs of the program with that folder as its working folder; BeepCount
 * counts the BEL bytes in a run's standard error.
 */
#include "test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // Shared by every instance, so two folders made in the same clock tick get different names.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // create_directory returns false when the name is taken, so up to 100 names are tried before
  // giving up.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() /
                         ("tauscher-test-" + std::to_string(random()) + "-" +
                          std::to_string(stamp % 1000000) + "-" + std::to_string(counter++));
    if (fs::create_directory(candidate)) {
      // Stored as an absolute path with symbolic links resolved.
      path_ = fs::canonical(candidate);
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Tests may leave read-only files and folders behind; make everything removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Symbolic links are skipped because permissions follows them and would change their targets
    // outside the folder.
    if (!it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

fs::path TempFolder::operator/(const std::string& name) const {
  // make_preferred turns '/' into the platform separator, so "a/b.txt" names b.txt in subfolder a
  // on every platform.
  return path_ / fs::path(name).make_preferred();
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

ProgramResult RunTauscherIn(const TempFolder& Folder, const std::vector<std::string>& args) {
  ProgramOptions options;
  options.WorkDir = Folder.Path();
  return RunTauscher(args, options);
}

int BeepCount(const ProgramResult& result) {
  return static_cast<int>(std::count(result.Err.begin(), result.Err.end(), '\a'));
}
