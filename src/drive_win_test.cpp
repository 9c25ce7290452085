/*
 * Tests the Windows drive check: roots of drive-letter and UNC paths, upper-cased drive names, the
 * size of a present and a missing drive, and the error mode handed back after each size query.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lu_disk.h"
#include "platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A drive letter that no drive uses on the test machine.
std::u16string UnusedDrive() {
  // Tries Z down to D; an empty result means every letter is in use, which the test then stops on.
  for (char16_t Letter = u'Z'; Letter >= u'D'; --Letter) {
    const std::u16string Root = std::u16string(1, Letter) + u":\\";
    if (!fs::exists(fs::path(Root))) return std::u16string(1, Letter) + u":";
  }
  return {};
}

TEST(DriveWin, RootIsTheDrivePartWithABackslash) {
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"C:\\x\\y.txt", u"C:\\"},
      {u"c:\\x", u"c:\\"},
      {u"\\\\server\\share\\dir\\*.txt", u"\\\\server\\share\\"},
      {u"\\\\server\\share", u"\\\\server\\share\\"},
  };
  for (const auto& [Path, Root] : Cases) EXPECT_EQ(DriveRoot(Path), Root) << testing::PrintToString(Path);
  const std::u16string Current = fs::current_path().u16string();
  // A relative path takes the drive of the current folder, whose first two characters are the
  // letter and the colon.
  EXPECT_EQ(DriveRoot(u"y.txt"), Current.substr(0, 2) + u"\\");
  EXPECT_EQ(DriveName(u"c:\\x"), u"C:");
  EXPECT_EQ(DriveName(u"\\\\server\\share\\x"), u"\\\\SERVER\\SHARE");
}

TEST(DriveWin, ReadyDriveAndMissingDrive) {
  const std::u16string Current = fs::current_path().u16string();
  EXPECT_GT(DriveSize(Current + u"\\nix\\*.txt"), 0);
  EXPECT_TRUE(DriveReady(Current + u"\\nix\\*.txt"));
  const std::u16string Missing = UnusedDrive();
  ASSERT_FALSE(Missing.empty());
  EXPECT_EQ(DriveSize(Missing + u"\\x.txt"), -1);
  EXPECT_FALSE(DriveReady(Missing + u"\\x.txt"));
}

TEST(DriveWin, ErrorModeComesBackAsItWas) {
  // OsSetErrorMode returns the mode before it, so each check reads what the DriveSize call before
  // it left behind, once for a ready drive and once for a missing one.
  const uint32_t Saved = OsSetErrorMode(0x8003);
  DriveSize(u"C:\\x.txt");
  EXPECT_EQ(OsSetErrorMode(kSemFailCriticalErrors), 0x8003u);
  DriveSize(UnusedDrive() + u"\\x.txt");
  EXPECT_EQ(OsSetErrorMode(Saved), kSemFailCriticalErrors);
}

}  // namespace
