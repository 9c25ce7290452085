// The real program on real Windows files: attributes, long paths, share modes.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::wstring Long(const fs::path& Path) { return L"\\\\?\\" + Path.wstring(); }

// On failure, this returns INVALID_FILE_ATTRIBUTES.
DWORD Attributes(const fs::path& File) { return GetFileAttributesW(Long(File).c_str()); }

TEST(FilesEndToEndWin, AttributesEndAsTheyWere) {
  TempFolder folder;
  const std::pair<const char*, DWORD> files[] = {
      {"readonly.txt", FILE_ATTRIBUTE_READONLY},
      {"hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
      {"system.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
      {"plain.txt", FILE_ATTRIBUTE_NORMAL},
  };
  for (const auto& [name, attributes] : files) {
    WriteBytes(folder / name, "alt");
    ASSERT_TRUE(SetFileAttributesW(Long(folder / name).c_str(), attributes));
  }
  std::vector<DWORD> before;
  // The expected values are what the system reports back, not the table values.
  for (const auto& file : files) before.push_back(Attributes(folder / file.first));

  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  for (size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(before[i], Attributes(folder / files[i].first)) << files[i].first;
    // After the comparison, the file is set back to normal so that the read-only and system bits
    // no longer apply.
    SetFileAttributesW(Long(folder / files[i].first).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("neu\r\n", ReadBytes(folder / files[i].first)) << files[i].first;
  }
  std::string summary;
  OsEncodeSystemCodePage(u"Von 4 Dateien wurden 4 geändert!", summary);
  EXPECT_TRUE(result.Out.ends_with(summary));
}

TEST(FilesEndToEndWin, PathsLongerThan260CharactersWork) {
  TempFolder folder;
  fs::path deep = folder.Path();
  // Six names of 60 letters each, from 'a' to 'f', add 366 characters to the folder path.
  for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  ASSERT_TRUE(fs::create_directories(fs::path(Long(deep))));
  const fs::path file = deep / "tief.txt";
  ASSERT_GT(file.wstring().size(), 260u);
  WriteBytes(fs::path(Long(file)), "alt");
  RunTauscherIn(folder, {"*.txt", "alt", "neu", "/V"});
  EXPECT_EQ("neu\r\n", ReadBytes(fs::path(Long(file))));
}

TEST(FilesEndToEndWin, AFileOpenForWritingElsewhereIsAReadFailure) {
  TempFolder folder;
  WriteBytes(folder / "busy.txt", "alt");
  // This write handle shares read and write, yet the program cannot load the file while it is
  // open. It is closed only after the run.
  const HANDLE busy = CreateFileW((folder / "busy.txt").wstring().c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, busy);
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  CloseHandle(busy);
  EXPECT_NE(std::string::npos, result.Out.find("\"...Lesefehler! (Taste)...\r\n"));
  EXPECT_EQ("alt", ReadBytes(folder / "busy.txt"));
}

TEST(FilesEndToEndWin, AFileOthersMayOnlyReadIsAWriteFailure) {
  TempFolder folder;
  WriteBytes(folder / "shared.txt", "alt");
  // This handle lets others only read, so the program can read the file but not write it.
  const HANDLE reader =
      CreateFileW((folder / "shared.txt").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, reader);
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  CloseHandle(reader);
  EXPECT_NE(std::string::npos, result.Out.find("\"...Schreibfehler! (Taste)...\r\n"));
  EXPECT_EQ("alt", ReadBytes(folder / "shared.txt"));
  // The single entry shows that no temporary file was left.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(FilesEndToEndWin, HiddenAndSystemFoldersAreWalked) {
  TempFolder folder;
  WriteBytes(folder / "versteckt/a.txt", "alt");
  // With /V, a folder marked hidden and system is still walked.
  ASSERT_TRUE(SetFileAttributesW(Long(folder / "versteckt").c_str(),
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  RunTauscherIn(folder, {"*.txt", "alt", "neu", "/V"});
  EXPECT_EQ("neu\r\n", ReadBytes(folder / "versteckt/a.txt"));
}

}  // namespace
