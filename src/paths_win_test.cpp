/*
 * Checks the Windows path functions. ExpandFileName is checked from a temporary current folder.
 * Splitting is checked at backslash and colon, including drive letters and \\server\share
 * prefixes. Trailing delimiters and DirectoryExists with files, missing folders and wildcard names
 * are checked as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::u16string U16(const fs::path& Path) { return Path.u16string(); }

TEST(PathsWin, ExpandFileNameGivesTheSystemsFullPath) {
  TempFolder Temp;
  const fs::path Old = fs::current_path();
  // The current folder is changed by hand here, and relative cases resolve against T.
  fs::current_path(Temp.Path());
  const std::u16string T = U16(Temp.Path());
  // GetFullPathNameW collapses '.' and '..' but keeps wildcards and a trailing backslash.
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"*.txt", T + u"\\*.txt"},
      {u"sub\\.\\x\\..\\y?.txt", T + u"\\sub\\y?.txt"},
      {u"..", U16(Temp.Path().parent_path())},
      {u"C:\\a\\..\\b\\x.txt", u"C:\\b\\x.txt"},
      {u"C:\\dir\\", u"C:\\dir\\"},
      {u"\\\\server\\share\\dir\\*.txt", u"\\\\server\\share\\dir\\*.txt"},
  };
  for (const auto& [Path, Expected] : Cases)
    EXPECT_EQ(ExpandFileName(Path), Expected) << testing::PrintToString(Path);
  // A drive alone gives its current folder (Wine adds a backslash, Windows does not).
  EXPECT_EQ(IncludeTrailingPathDelimiter(ExpandFileName(T.substr(0, 2))), T + u"\\");
  fs::current_path(Old);
}

TEST(PathsWin, SplittingAtBackslashAndColon) {
  struct Case {
    std::u16string Path, FilePath, FileName, Drive;
  };
  // For "\\\\server\\share\\dir\\*.txt", ExtractFileDrive counts the backslash after server and
  // then the one after share, stopping at the second one. "\\\\server\\share" has no such second
  // backslash, so its drive is the whole path.
  const Case Cases[] = {
      {u"C:\\dir\\*.txt", u"C:\\dir\\", u"*.txt", u"C:"},
      {u"C:\\dir\\", u"C:\\dir\\", u"", u"C:"},
      {u"C:\\", u"C:\\", u"", u"C:"},
      {u"c:x.txt", u"c:", u"x.txt", u"c:"},
      {u"c:/temp/x.txt", u"c:", u"/temp/x.txt", u"c:"},  // '/' is no delimiter
      {u"\\\\server\\share\\dir\\*.txt", u"\\\\server\\share\\dir\\", u"*.txt", u"\\\\server\\share"},
      {u"\\\\server\\share", u"\\\\server\\", u"share", u"\\\\server\\share"},
      {u"\\\\server", u"\\\\", u"server", u"\\\\server"},
      {u"\\dir\\x", u"\\dir\\", u"x", u""},
      {u"x.txt", u"", u"x.txt", u""},
      {u"", u"", u"", u""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(ExtractFilePath(C.Path), C.FilePath) << testing::PrintToString(C.Path);
    EXPECT_EQ(ExtractFileName(C.Path), C.FileName) << testing::PrintToString(C.Path);
    EXPECT_EQ(ExtractFileDrive(C.Path), C.Drive) << testing::PrintToString(C.Path);
  }
}

TEST(PathsWin, IncludeTrailingPathDelimiter) {
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\dir"), u"C:\\dir\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\dir\\"), u"C:\\dir\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:"), u"C:\\");
  // '/' is no delimiter here, so a backslash is still added.
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:/dir/"), u"C:/dir/\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), u"\\");
}

TEST(PathsWin, DirectoryExists) {
  TempFolder Temp;
  fs::create_directory(Temp / "dir");
  WriteBytes(Temp / "file", "x");
  const std::u16string T = U16(Temp.Path());
  // Names with '*' or '?' count as absent rather than as found.
  const std::pair<std::u16string, bool> Cases[] = {
      {T, true},
      {T + u"\\dir", true},
      {T + u"\\dir\\", true},
      {T + u"\\file", false},
      {T + u"\\missing\\", false},
      {T + u"\\missing\\deeper\\", false},
      {T + u"\\d*\\", false},
      {T + u"\\d?r", false},
      {u"", false},
  };
  for (const auto& [Path, Expected] : Cases)
    EXPECT_EQ(DirectoryExists(Path), Expected) << testing::PrintToString(Path);
}

}  // namespace
