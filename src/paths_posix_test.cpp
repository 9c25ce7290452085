/*
 * Checks the POSIX path functions against real temporary folders. ExpandFileName is resolved
 * against a known current folder, splitting is checked with both separators, and DirectoryExists
 * is checked across links, loops, overlong names and an unreadable parent. InFolder switches the
 * current folder for one test and switches back when it is destroyed, so each case table can name
 * its expected results from the temporary folder's path. The permission test runs its check in a
 * forked child, so that dropping superuser rights leaves the test process untouched.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs a test in a folder of its own and goes back afterwards.
class InFolder {
 public:
  // The previous folder is saved before the change, so the destructor can go back to it at the end
  // of the scope.
  explicit InFolder(const fs::path& Folder) : FOld(fs::current_path()) { fs::current_path(Folder); }
  ~InFolder() { fs::current_path(FOld); }

 private:
  fs::path FOld;
};

std::u16string U16(const fs::path& Path) { return Path.u16string(); }

TEST(PathsPosix, ExpandFileNameResolvesAgainstTheCurrentFolder) {
  TempFolder Temp;
  const InFolder Here(Temp.Path());
  const std::u16string T = U16(Temp.Path());
  const std::u16string Parent = U16(Temp.Path().parent_path());
  // As an example, "sub\\.\\x\\..\\y?.txt" drops the '.', lets '..' remove x and keeps '?' as an
  // ordinary character, giving T/sub/y?.txt. In an absolute path, a '..' above the root is
  // dropped, so "\\a\\..\\..\\b" gives /b.
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"*.txt", T + u"/*.txt"},
      {u"sub\\*.txt", T + u"/sub/*.txt"},
      {u"sub\\", T + u"/sub/"},
      {u"sub", T + u"/sub"},
      {u"sub\\.\\x\\..\\y?.txt", T + u"/sub/y?.txt"},
      {u"a//b\\\\c", T + u"/a/b/c"},
      {u".", T},
      {u".\\", T + u"/"},
      {u"..", Parent},
      {u"\u00e4\\\u00f6.txt", T + u"/\u00e4/\u00f6.txt"},
      {u"\\tmp\\work\\x.txt", u"/tmp/work/x.txt"},
      {u"/a/b/..", u"/a"},
      {u"\\a\\b\\..\\", u"/a/"},
      {u"\\a\\..\\..\\b", u"/b"},
      {u"\\", u"/"},
      {u"\\..\\", u"/"},
      {u"", u""},
  };
  for (const auto& [Path, Expected] : Cases)
    EXPECT_EQ(ExpandFileName(Path), Expected) << testing::PrintToString(Path);
}

TEST(PathsPosix, ExpandFileNameKeepsACurrentFolderThatIsNoUtf8) {
  TempFolder Temp;
  fs::create_directory(Temp.Path() / "\xff");
  const InFolder Here(Temp.Path() / "\xff");
  // The byte \xff is no UTF-8, so the current folder comes back with U+DCFF in its place.
  EXPECT_EQ(ExpandFileName(u"x"), U16(Temp.Path()) + u"/\xdcff/x");
}

TEST(PathsPosix, SplittingTakesBothSeparators) {
  struct Case {
    std::u16string Path, FilePath, FileName, WithDelimiter;
  };
  // FilePath keeps the separator it was cut at. WithDelimiter adds '/' only when the path ends in
  // neither '/' nor '\\', so "dir\\" stays as it is.
  const Case Cases[] = {
      {u"/dir/*.txt", u"/dir/", u"*.txt", u"/dir/*.txt/"},
      {u"sub\\x.txt", u"sub\\", u"x.txt", u"sub\\x.txt/"},
      {u"/a\\b/c", u"/a\\b/", u"c", u"/a\\b/c/"},
      {u"/dir/", u"/dir/", u"", u"/dir/"},
      {u"dir\\", u"dir\\", u"", u"dir\\"},
      {u"/", u"/", u"", u"/"},
      {u"c:x.txt", u"", u"c:x.txt", u"c:x.txt/"},  // a colon is an ordinary character here
      {u"", u"", u"", u"/"},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(ExtractFilePath(C.Path), C.FilePath) << testing::PrintToString(C.Path);
    EXPECT_EQ(ExtractFileName(C.Path), C.FileName) << testing::PrintToString(C.Path);
    EXPECT_EQ(IncludeTrailingPathDelimiter(C.Path), C.WithDelimiter) << testing::PrintToString(C.Path);
    EXPECT_EQ(ExtractFileDrive(C.Path), u"") << testing::PrintToString(C.Path);
  }
}

TEST(PathsPosix, DirectoryExistsFollowsLinksAndKnowsAbsence) {
  TempFolder Temp;
  fs::create_directory(Temp / "dir");
  WriteBytes(Temp / "file", "x");
  fs::create_directory_symlink(Temp / "dir", Temp / "to-dir");
  fs::create_symlink(Temp / "file", Temp / "to-file");
  fs::create_symlink(Temp / "nothing", Temp / "dangling");
  fs::create_symlink(Temp / "loop", Temp / "loop");
  const std::u16string T = U16(Temp.Path());
  // Each failing case names the errno it provokes, and every one of those errno values counts as
  // absence. "d*" is looked up literally, not as a mask.
  const std::pair<std::u16string, bool> Cases[] = {
      {T, true},
      {T + u"/dir", true},
      {T + u"/dir/", true},
      {T + u"/to-dir/", true},
      {T + u"/file", false},
      {T + u"/to-file", false},
      {T + u"/dangling", false},              // ENOENT through the link
      {T + u"/loop/", false},                 // ELOOP
      {T + u"/file/x", false},                // ENOTDIR
      {T + u"/" + std::u16string(5000, u'a'), false},  // ENAMETOOLONG
      {T + u"/d*", false},
      {T + u"/missing/", false},
      {u"", false},
  };
  for (const auto& [Path, Expected] : Cases)
    EXPECT_EQ(DirectoryExists(Path), Expected) << testing::PrintToString(Path);
}

TEST(PathsPosix, DirectoryExistsStandsWhenTheFolderCannotBeLookedInto) {
  TempFolder Temp;
  fs::create_directories(Temp / "locked/inner");
  // With no permissions on locked, a stat of inner fails with EACCES, which DirectoryExists treats
  // as present.
  fs::permissions(Temp / "locked", fs::perms::none);
  const std::u16string Inner = U16(Temp / "locked/inner");
  // Permissions do not bind the superuser, so the question is asked by a child without privileges.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // A superuser switches to another user id, since permissions do not bind it; exit code 2 marks
    // a failed switch.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    _exit(DirectoryExists(Inner) ? 1 : 0);  // EACCES
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  // Exit code 1 means DirectoryExists answered true.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Status;
}

}  // namespace
