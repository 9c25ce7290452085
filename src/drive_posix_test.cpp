/*
 * Tests the POSIX drive check through DriveRoot, DriveName, DriveSize and DriveReady: the root is
 * the nearest folder of a path that is there, relative paths start from the current folder, a
 * missing folder has no size, and a folder that cannot be looked into stands for the paths beneath
 * it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "lu_disk.h"
#include "platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(DrivePosix, RootIsTheNearestFolderThatIsThere) {
  TempFolder Temp;
  fs::create_directory(Temp / "sub");
  WriteBytes(Temp / "sub/x.txt", "x");
  const std::u16string T = Temp.Path().u16string();
  // For ".../sub/x.txt/y" stat fails with ENOTDIR, and x.txt is no folder, so the walk goes up to
  // sub.
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {T + u"/*.txt", T},
      {T + u"/sub/x.txt", T + u"/sub"},
      {T + u"/sub/x.txt/y", T + u"/sub"},
      {T + u"/sub", T + u"/sub"},
      {T + u"/sub/", T + u"/sub"},
      {T + u"/a/b/c/*.*", T},
      {T + u"\\sub\\nix\\*.txt", T + u"/sub"},  // both separators count
      {u"/", u"/"},
  };
  for (const auto& [Path, Root] : Cases) {
    EXPECT_EQ(DriveRoot(Path), Root) << testing::PrintToString(Path);
    EXPECT_EQ(DriveName(Path), Root) << testing::PrintToString(Path);
  }
}

TEST(DrivePosix, RelativePathsAreExpandedFirst) {
  TempFolder Temp;
  fs::create_directory(Temp / "sub");
  const fs::path Old = fs::current_path();
  // The current folder is changed for the whole process; EXPECT does not end the test early, so
  // the reset below always runs.
  fs::current_path(Temp.Path());
  EXPECT_EQ(DriveRoot(u"sub\\nix\\x.txt"), Temp.Path().u16string() + u"/sub");
  EXPECT_EQ(DriveRoot(u"y.txt"), Temp.Path().u16string());
  fs::current_path(Old);
}

TEST(DrivePosix, SizeOfTheFileSystemOrMinusOne) {
  TempFolder Temp;
  EXPECT_GT(DriveSize(Temp.Path().u16string() + u"/nix/*.txt"), 0);
  EXPECT_TRUE(DriveReady(Temp.Path().u16string() + u"/nix/*.txt"));
  // OsDriveSize takes the path as it is, and statvfs fails on the missing folder.
  EXPECT_EQ(OsDriveSize(Temp.Path().u16string() + u"/nix"), -1);
}

TEST(DrivePosix, AFolderThatCannotBeLookedIntoIsPassedForItsParent) {
  TempFolder Temp;
  fs::create_directories(Temp / "locked/inner");
  fs::permissions(Temp / "locked", fs::perms::none);
  const std::u16string T = Temp.Path().u16string();
  // Permissions do not bind the superuser, so the question is asked by a child without privileges.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  // The child answers through its exit code: 1 when both checks hold, 0 when not, 2 when it could
  // not drop its privileges.
  if (Child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    _exit(DriveRoot(T + u"/locked/inner/x.txt") == T + u"/locked" && DriveReady(T + u"/locked/inner/x.txt") ? 1 : 0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Status;
}

}  // namespace
