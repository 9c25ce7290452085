// The real program on real POSIX files: modes, links, special files, and Escape at a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "test_pty_posix.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct stat Status(const fs::path& File) {
  struct stat info {};
  EXPECT_EQ(0, lstat(File.c_str(), &info)) << File;
  return info;
}

TEST(FilesEndToEndPosix, WithoutAMarkInvalidUtf8IsKeptByteForByte) {
  TempFolder folder;
  WriteBytes(folder / "raw.txt", "x\xFF\xFE alt \xC3\x28 \xED\xA0\x80\n\xE4");
  RunTauscherIn(folder, {"raw.txt", "alt", "neu"});
  EXPECT_EQ("x\xFF\xFE neu \xC3\x28 \xED\xA0\x80\r\n\xE4\r\n", ReadBytes(folder / "raw.txt"));
}

TEST(FilesEndToEndPosix, ModesEndAsTheyWere) {
  TempFolder folder;
  const std::pair<const char*, mode_t> files[] = {
      {"readonly.txt", 0444}, {"group.txt", 0640}, {"odd.txt", 0705}};
  for (const auto& [name, mode] : files) {
    WriteBytes(folder / name, "alt");
    chmod((folder / name).c_str(), mode);
  }
  WriteBytes(folder / "left.txt", "nichts");
  const struct stat before = Status(folder / "left.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a status change would show
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  for (const auto& [name, mode] : files) {
    EXPECT_EQ(mode, Status(folder / name).st_mode & 07777) << name;
    EXPECT_EQ("neu\r\n", ReadBytes(folder / name)) << name;
  }
  // A file that needed nothing lifted is not touched at all, not even its status.
  const struct stat after = Status(folder / "left.txt");
  EXPECT_EQ(before.st_ctim.tv_sec, after.st_ctim.tv_sec);
  EXPECT_EQ(before.st_ctim.tv_nsec, after.st_ctim.tv_nsec);
  EXPECT_TRUE(result.Out.ends_with("Von 4 Dateien wurden 3 ge\xC3\xA4ndert!"));
}

TEST(FilesEndToEndPosix, SpecialFilesAreNeverOpened) {
  TempFolder folder;
  ASSERT_EQ(0, mkfifo((folder / "pipe.txt").c_str(), 0644));  // opening it would wait forever
  WriteBytes(folder / "a.txt", "alt");
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  EXPECT_EQ(std::string::npos, result.Out.find("pipe.txt"));
  EXPECT_TRUE(result.Out.ends_with("Von 1 Datei wurde 1 ge\xC3\xA4ndert!"));
}

TEST(FilesEndToEndPosix, FilesAreTakenInNameOrderWithoutRegardToCase) {
  TempFolder folder;
  for (const char* name : {"b.txt", "C.txt", "a.txt", "B1.txt"}) WriteBytes(folder / name, "x");
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  std::vector<size_t> at;
  for (const char* name : {"/a.txt", "/b.txt", "/B1.txt", "/C.txt"})
    at.push_back(result.Out.find(std::string(name) + "\"..."));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << result.Out;
}

TEST(FilesEndToEndPosix, HiddenFoldersAreWalked) {
  TempFolder folder;
  WriteBytes(folder / ".versteckt/a.txt", "alt");
  RunTauscherIn(folder, {"*.txt", "alt", "neu", "/V"});
  EXPECT_EQ("neu\r\n", ReadBytes(folder / ".versteckt/a.txt"));
}

TEST(FilesEndToEndPosix, AReadFailureBeeps) {
  TempFolder folder;
  WriteBytes(folder / "bad.txt", "\xEF\xBB\xBF\xFF");
  const ProgramResult result = RunTauscherIn(folder, {"bad.txt", "x", "y"});
  EXPECT_EQ(1, BeepCount(result));
}

TEST(FilesEndToEndPosix, EscapeAtTheTerminalStopsTheRunWithTheCountsReached) {
  TempFolder folder;
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) WriteBytes(folder / (std::to_string(i) + ".txt"), "alt");
  // The terminal is only read here, so the run cannot get far ahead of the key.
  TPtyProgram program({"*.txt", "alt", "neu"}, 25, 80, folder.Path());
  ASSERT_TRUE(program.WaitFor("Bearbeite"));
  program.Send("\x1b");
  ASSERT_EQ(0, program.Wait(60000));

  const std::string& output = program.Output();
  EXPECT_NE(std::string::npos, output.find("Es wurde durch den Benutzer abgebrochen!"));
  std::smatch counts;
  ASSERT_TRUE(std::regex_search(output, counts,
                                std::regex("Von ([0-9.]+) Datei(?:en)? wurden? ([0-9.]+) ge")))
      << output.substr(output.size() - std::min<size_t>(output.size(), 300));
  EXPECT_EQ(counts[1].str(), counts[2].str());
  int changed = 0;
  for (int i = 0; i < kFiles; ++i)
    changed += ReadBytes(folder / (std::to_string(i) + ".txt")) == "neu\r\n";
  EXPECT_LT(changed, kFiles);
  std::string reported = counts[1].str();
  std::erase(reported, '.');
  EXPECT_EQ(std::to_string(changed), reported);
}

// A kill at any moment of a run leaves the file with its old or its new content and no temporary
// file behind; the kills land at different moments of reading, replacing and saving.
// Ends the program in the folder with SIGTERM after each delay, every time on fresh files; each
// file must then hold its old or its new content, and no other file may be left.
void ExpectKillsLeaveOldOrNewContent(const std::vector<std::string>& Names,
                                     const std::string& Before, const std::string& After,
                                     std::initializer_list<int> Delays) {
  TempFolder folder;
  for (int delay : Delays) {
    for (const std::string& name : Names) WriteBytes(folder / name, Before);
    TPtyProgram program({"*.txt", "alt", "neu", "/G"}, 25, 80, folder.Path());
    ASSERT_TRUE(program.WaitFor("Suche Dateien"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    program.Signal(SIGTERM);
    program.Wait();
    for (const std::string& name : Names) {
      const std::string now = ReadBytes(folder / name);
      EXPECT_TRUE(now == Before || now == After) << name << " killed after " << delay << " ms";
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(std::set<std::string>(Names.begin(), Names.end()), names)
        << "killed after " << delay << " ms";
  }
}

TEST(FilesEndToEndPosix, AKillLeavesTheOldOrTheNewContentAndNoTemporaryFile) {
  std::string before, after;
  for (int line = 0; line < 1500000; ++line) {
    before += "alt und noch etwas Text\n";
    after += "neu und noch etwas Text\r\n";
  }
  ExpectKillsLeaveOldOrNewContent({"big.txt"}, before, after, {0, 30, 60, 120, 200, 300, 450, 700});
}

// A file that other hard links share is rewritten in place: the signal waits for the end of it.
TEST(FilesEndToEndPosix, AKillDuringARewriteInPlaceWaitsForItsEnd) {
  TempFolder folder;
  std::string before, after;
  for (int line = 0; line < 1500000; ++line) {
    before += "alt und noch etwas Text\n";
    after += "neu und noch etwas Text\r\n";
  }
  for (int delay : {40, 70, 100, 130, 160, 190, 220, 260, 300, 400}) {
    WriteBytes(folder / "big.txt", before);
    fs::remove(folder / "link.dat");
    fs::create_hard_link(folder / "big.txt", folder / "link.dat");
    TPtyProgram program({"big.txt", "alt", "neu", "/G"}, 25, 80, folder.Path());
    ASSERT_TRUE(program.WaitFor("Suche Dateien"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    program.Signal(SIGTERM);
    program.Wait();
    const std::string now = ReadBytes(folder / "link.dat");
    EXPECT_TRUE(now == before || now == after) << "killed after " << delay << " ms";
  }
}

// Several saves are flushed at once: each of their temporary files goes.
TEST(FilesEndToEndPosix, AKillAmongManySavesLeavesNoTemporaryFile) {
  std::string before, after;
  for (int line = 0; line < 2000; ++line) {
    before += "alt\n";
    after += "neu\r\n";
  }
  std::vector<std::string> names;
  for (int file = 0; file < 300; ++file) names.push_back(std::to_string(file).append(".txt"));
  ExpectKillsLeaveOldOrNewContent(names, before, after, {5, 20, 40, 80, 160});
}

}  // namespace
