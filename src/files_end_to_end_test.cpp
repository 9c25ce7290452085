// The real program on real files: what it writes, and the bytes of the files afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "platform.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The byte order marks for UTF-8, UTF-16 little-endian and UTF-16 big-endian. The cases below
// expect each mark to be kept unchanged in front of the new content.
const std::string kUtf8Mark = "\xEF\xBB\xBF", kLeMark = "\xFF\xFE", kBeMark = "\xFE\xFF";

// Output that goes to a file is in the system code page.
std::string Encoded(std::u16string_view Text) {
  std::string bytes;
  OsEncodeSystemCodePage(Text, bytes);
  return bytes;
}

// Builds one file line the way the program writes it: the quoted full path, three dots, the
// outcome and CRLF, in the system code page so it compares byte for byte with Result.Out.
std::string FileLine(const fs::path& File, std::u16string_view Outcome) {
  return Encoded(u"Bearbeite: \"" + File.u16string() + u"\"..." + std::u16string(Outcome) +
                 u"\r\n");
}

// What the run wrote after "Suche Dateien...".
std::string AfterSearching(const ProgramResult& Result) {
  const std::string marker = "Suche Dateien...";
  // The header lines before the search are cut off. If the marker is missing, the whole output is
  // returned, so a failed check shows everything.
  const size_t at = Result.Out.find(marker);
  return at == std::string::npos ? Result.Out : Result.Out.substr(at + marker.size());
}

std::set<std::string> Names(const fs::path& Folder) {
  // Lists a single folder level. Comparing the sets from before and after a run shows any file
  // added or removed.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(FilesEndToEnd, ChangedFilesKeepTheirEncodingAndMarkAndGetCrLf) {
  struct TCase {
    const char* Name;
    std::string Before, After;
  };
  // The search is "alt" and the replacement "neu". The s literals keep the embedded NUL bytes.
  // le.txt shows that matching ignores case ("Alt" becomes "neu"). In be.txt, a lone CR is a line
  // end, and the last line gets a CRLF added. In ansi.txt, the lone CR followed by CRLF gives two
  // CRLFs.
  const TCase cases[] = {
      {"utf8.txt", kUtf8Mark + "alt\nzwei \xC3\xA4 alt",
       kUtf8Mark + "neu\r\nzwei \xC3\xA4 neu\r\n"},
      {"le.txt", kLeMark + "A\0l\0t\0\r\0\n\0"s, kLeMark + "n\0e\0u\0\r\0\n\0"s},
      {"be.txt", kBeMark + "\0x\0\r\0a\0l\0t"s, kBeMark + "\0x\0\r\0\n\0n\0e\0u\0\r\0\n"s},
      // Without a mark: the system code page, whose bytes come back as they were.
      {"ansi.txt", "alt \xE4\xFF\r\r\n", "neu \xE4\xFF\r\n\r\n"},
      {"none.txt", "nichts\n", "nichts\n"},
  };
  TempFolder folder;
  for (const TCase& c : cases) WriteBytes(folder / c.Name, c.Before);
  // Setting the time 48 hours back would reveal any rewrite. Since none.txt has no match, the time
  // must come back unchanged.
  const auto past = fs::last_write_time(folder / "none.txt") - std::chrono::hours(48);
  fs::last_write_time(folder / "none.txt", past);
  const std::set<std::string> names = Names(folder.Path());

  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  for (const TCase& c : cases) EXPECT_EQ(c.After, ReadBytes(folder / c.Name)) << c.Name;
  EXPECT_EQ(past, fs::last_write_time(folder / "none.txt"));
  EXPECT_EQ(names, Names(folder.Path()));  // no temporary file left behind

  const std::string output = AfterSearching(result);
  // The first file line opens with the CRLF that ends the line "Suche Dateien..." left open.
  EXPECT_EQ("\r\n", output.substr(0, 2));
  for (const char* changed : {"utf8.txt", "le.txt", "be.txt", "ansi.txt"})
    EXPECT_NE(std::string::npos, output.find(FileLine(folder / changed, u"Verändert!"))) << changed;
  EXPECT_NE(std::string::npos, output.find(FileLine(folder / "none.txt", u"Belassen!")));
  // Five files were processed and four changed, and a blank line comes before the summary.
  EXPECT_TRUE(output.ends_with(Encoded(u"\r\n\r\nVon 5 Dateien wurden 4 geändert!"))) << output;
  EXPECT_EQ(0, result.ExitCode);
}

TEST(FilesEndToEnd, ABinaryFileWithAMatchIsLeftAsItWas) {
  TempFolder folder;
  const std::string binary = "alt\0\x01\x02 alt\n"s;
  WriteBytes(folder / "data.txt", binary);
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  EXPECT_EQ(binary, ReadBytes(folder / "data.txt"));
  // Binary content gets no prompt. The summary uses the singular "Datei" for one file.
  EXPECT_EQ("\r\n" + FileLine(folder / "data.txt", u"Belassen (Binärdaten)!") +
                Encoded(u"\r\nVon 1 Datei wurden 0 geändert!"),
            AfterSearching(result));
}

TEST(FilesEndToEnd, CaretASearchesTheLineEnds) {
  TempFolder folder;
  WriteBytes(folder / "lines.txt", "a\nb\rc");
  // "^A" finds each line end. In "a\nb\rc", the LF, the CR and the end of the last line each
  // become "+", and the single line left gets a CRLF.
  const ProgramResult result = RunTauscherIn(folder, {"lines.txt", "^A", "+"});
  EXPECT_EQ("a+b+c+\r\n", ReadBytes(folder / "lines.txt"));
  // The search string is echoed as typed, not expanded.
  EXPECT_NE(std::string::npos, result.Out.find("Suchstring: \"^A\"\r\n"));
}

TEST(FilesEndToEnd, InvalidUtf8AfterAMarkIsAReadFailure) {
  TempFolder folder;
  // The bytes after the UTF-8 mark are not valid UTF-8, so loading the file fails and it is left
  // unchanged.
  const std::string bad = kUtf8Mark + "alt \xC3(";
  WriteBytes(folder / "bad.txt", bad);
  WriteBytes(folder / "good.txt", "alt");
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  EXPECT_EQ(bad, ReadBytes(folder / "bad.txt"));
  EXPECT_EQ("neu\r\n", ReadBytes(folder / "good.txt"));  // without a keyboard the run goes on
  EXPECT_NE(std::string::npos, AfterSearching(result).find(
                                   Encoded(u"Bearbeite: \"" + (folder / "bad.txt").u16string() +
                                           u"\"...Lesefehler! (Taste)...\r\n")));
  // Two files were processed and one changed, so the singular "wurde" is used.
  EXPECT_TRUE(result.Out.ends_with(Encoded(u"Von 2 Dateien wurde 1 geändert!")));
}

TEST(FilesEndToEnd, ARunWithoutMatchingFiles) {
  TempFolder folder;
  WriteBytes(folder / "a.doc", "alt");
  fs::create_directory(folder / "ordner.txt");  // a folder that matches is no file
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  // When no file matches, no file line and no count is written.
  EXPECT_EQ("\r\n\r\nEs wurden keine entsprechenden Dateien gefunden!\r\n", AfterSearching(result));
  EXPECT_EQ("alt", ReadBytes(folder / "a.doc"));
}

TEST(FilesEndToEnd, SubfoldersOnlyWithTheSwitch) {
  TempFolder folder;
  for (const char* name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"})
    WriteBytes(folder / name, "alt");
  RunTauscherIn(folder, {"*.txt", "alt", "neu"});
  EXPECT_EQ("neu\r\n", ReadBytes(folder / "a.txt"));
  EXPECT_EQ("alt", ReadBytes(folder / "sub/b.txt"));

  // In the second run, a.txt already holds "neu\r\n", so only the two files in subfolders change:
  // 2 of 3.
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "neu", "/V"});
  for (const char* name : {"a.txt", "sub/b.txt", "sub/deeper/c.txt"})
    EXPECT_EQ("neu\r\n", ReadBytes(folder / name)) << name;
  EXPECT_TRUE(result.Out.ends_with(Encoded(u"Von 3 Dateien wurden 2 geändert!")));
}

// Where links cannot be made (Windows without the right, or a run-time library without them), the
// tests that need them are skipped.
#define CREATE_LINK_OR_SKIP(Creation)                              \
  try {                                                            \
    Creation;                                                      \
  } catch (const fs::filesystem_error& error) {                    \
    GTEST_SKIP() << "links cannot be made here: " << error.what(); \
  }

TEST(FilesEndToEnd, ASymbolicLinkStaysALinkAndItsTargetChanges) {
  TempFolder folder;
  WriteBytes(folder / "elsewhere/target.dat", "alt");
  fs::create_directory(folder / "work");
  // The link target is relative, so keeping the link intact means it still reads back as this
  // exact relative path.
  const fs::path target = fs::path("..") / "elsewhere" / "target.dat";
  CREATE_LINK_OR_SKIP(fs::create_symlink(target, folder / "work/link.txt"));
  RunTauscherIn(folder, {"work\\*.txt", "alt", "neu"});
  EXPECT_TRUE(fs::is_symlink(folder / "work/link.txt"));
  EXPECT_EQ(target, fs::read_symlink(folder / "work/link.txt"));
  EXPECT_EQ("neu\r\n", ReadBytes(folder / "elsewhere/target.dat"));
  // No temporary file is left next to the target.
  EXPECT_EQ(std::set<std::string>{"target.dat"}, Names(folder / "elsewhere"));
}

TEST(FilesEndToEnd, AFileMetAgainThroughALinkIsReadAfterItsSave) {
  TempFolder folder;
  WriteBytes(folder / "a.txt", "alt");
  CREATE_LINK_OR_SKIP(fs::create_symlink("a.txt", folder / "b.txt"));
  // The replacement contains the search string: the link must see the first save's content.
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "alt2"});
  // The first save gives "alt2\r\n", and reading again through b.txt finds "alt" in it once more,
  // which gives "alt22\r\n". A read before the save had finished would see the old content.
  EXPECT_EQ("alt22\r\n", ReadBytes(folder / "a.txt"));
  EXPECT_TRUE(result.Out.ends_with(Encoded(u"Von 2 Dateien wurden 2 geändert!")));
}

TEST(FilesEndToEnd, HardLinksStayShared) {
  TempFolder folder;
  WriteBytes(folder / "one.txt", "alt und alt");
  CREATE_LINK_OR_SKIP(fs::create_hard_link(folder / "one.txt", folder / "two.dat"));
  // two.dat does not match the mask, yet it shares the content. fs::equivalent shows it is still
  // the same file, not a new one.
  RunTauscherIn(folder, {"one.txt", "alt", "neuer Text"});
  EXPECT_EQ("neuer Text und neuer Text\r\n", ReadBytes(folder / "two.dat"));
  EXPECT_TRUE(fs::equivalent(folder / "one.txt", folder / "two.dat"));
}

TEST(FilesEndToEnd, AWalkWithALinkCycleEndsAndTakesEachFolderOnce) {
  TempFolder folder;
  WriteBytes(folder / "a.txt", "alt");
  WriteBytes(folder / "sub/b.txt", "alt");
  // sub/up leads back to the folder and again leads to sub. A file visited twice would read
  // "alt22\r\n".
  CREATE_LINK_OR_SKIP(fs::create_directory_symlink("..", folder / "sub/up"));
  CREATE_LINK_OR_SKIP(fs::create_directory_symlink("sub", folder / "again"));
  // The replacement contains the search string: a second visit would show.
  const ProgramResult result = RunTauscherIn(folder, {"*.txt", "alt", "alt2", "/V"});
  EXPECT_EQ(0, result.ExitCode);
  EXPECT_EQ("alt2\r\n", ReadBytes(folder / "a.txt"));
  EXPECT_EQ("alt2\r\n", ReadBytes(folder / "sub/b.txt"));
  EXPECT_TRUE(result.Out.ends_with(Encoded(u"Von 2 Dateien wurden 2 geändert!")));
}

}  // namespace
