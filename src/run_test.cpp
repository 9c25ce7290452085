/*
 * Tests GroupThousands on a table of numbers, the summary's singular and plural sentences, and
 * whole runs on the fixture's virtual disk with scripted keys, comparing console output. As the
 * expected echo shows, the fixture's job reads V:\data\*.txt with the replacement "neu" and
 * without subfolders, unless a test changes it.
 */
#include "run.h"

#include <gtest/gtest.h>

#include "job_settings.h"
#include "lu_konsole.h"
#include "platform.h"
#include "test_job_fixture.h"
#include "test_keys.h"
#include "test_virtual_disk.h"

namespace {

TEST(GroupThousands, PutsAPointBetweenGroupsOfThree) {
  const std::pair<int32_t, std::u16string_view> cases[] = {{0, u"0"},
                                                           {999, u"999"},
                                                           {1000, u"1.000"},
                                                           {1234, u"1.234"},
                                                           {100000, u"100.000"},
                                                           {1234567, u"1.234.567"},
                                                           {2147483647, u"2.147.483.647"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(text, GroupThousands(number)) << number;
}

class RunTest : public TJobFixture<TScriptedKeys> {
 protected:
  // The output after the settings echo.
  std::u16string AfterSettings() const {
    // Only what the walk and summary printed is compared, not the settings echo.
    const std::u16string_view marker = u"Suche Dateien...";
    return output.substr(output.find(marker) + marker.size());
  }

};

TEST_F(RunTest, SummarySentences) {
  struct TCase {
    int32_t Processed, Changed;
    std::u16string_view Text;
  };
  const TCase cases[] = {
      {1, 0, u"Von 1 Datei wurden 0 geändert!"},
      {1, 1, u"Von 1 Datei wurde 1 geändert!"},
      {3, 0, u"Von 3 Dateien wurden 0 geändert!"},
      {5, 1, u"Von 5 Dateien wurde 1 geändert!"},
      {1234, 12, u"Von 1.234 Dateien wurden 12 geändert!"},
  };
  for (const TCase& c : cases) {
    output.clear();
    JobSettings.FilesProcessed = c.Processed;
    JobSettings.FilesChanged = c.Changed;
    ShowSummary();
    // Each expected text starts with the empty line ShowSummary writes first and ends without a
    // newline.
    EXPECT_EQ(u"\r\n" + std::u16string(c.Text), output) << c.Processed << "/" << c.Changed;
  }
}

TEST_F(RunTest, EchoesTheSettingsAsTyped) {
  disk.AddFolder(u"V:\\data\\");
  JobSettings.SearchText = u"x^A";
  JobSettings.CaseSensitive = true;
  ::Run();
  EXPECT_EQ(
      u"Indatei: \"V:\\data\\*.txt\"\r\nSuchstring: \"x^A\"\r\nErsetzungsstring: \"neu\"\r\n"
      u"Groß-/Kleinschreibung beachten: Ja\r\nUnterverzeichnisse: Nein\r\n\r\n",
      output.substr(0, output.find(u"Suche Dateien...")));
  // The echo above kept the typed form; the settings now hold the decoded one.
  EXPECT_EQ(u"x\r\n", JobSettings.SearchText);  // decoded for the run
}

TEST_F(RunTest, ARunWithoutMatchingFiles) {
  disk.AddFile(u"V:\\data\\a.doc", "alt");
  ::Run();
  // a.doc does not match *.txt, so the status line is ended, a blank line follows, then the beep
  // character and the message.
  EXPECT_EQ(u"\r\n\r\n\aEs wurden keine entsprechenden Dateien gefunden!\r\n", AfterSettings());
}

TEST_F(RunTest, EscapeBeforeTheFirstFile) {
  disk.AddFile(u"V:\\data\\a.txt", "alt");
  // Escape is read before any file is processed, so the file keeps its content and both messages
  // appear.
  keys.Records = {TScriptedKeys::Escape()};
  ::Run();
  EXPECT_EQ(
      u"\r\n\r\nEs wurde durch den Benutzer abgebrochen!\r\n"
      u"\aEs wurden keine entsprechenden Dateien gefunden!\r\n",
      AfterSettings());
  EXPECT_EQ("alt", disk.File(u"V:\\data\\a.txt").Bytes);
}

TEST_F(RunTest, TheWalkTakesAFoldersFilesThenEachSubfolderDepthFirst) {
  for (const char16_t* path : {u"V:\\data\\a.txt", u"V:\\data\\b\\c.txt", u"V:\\data\\b\\d\\e.txt",
                               u"V:\\data\\f\\g.txt", u"V:\\data\\z.txt"})
    disk.AddFile(path, "alt");
  JobSettings.WithSubfolders = true;
  ::Run();
  // Folders the walk builds end in the platform's delimiter.
  const auto folder = [](std::u16string_view Path) { return IncludeTrailingPathDelimiter(Path); };
  const auto line = [](const std::u16string& Path) {
    return u"Bearbeite: \"" + Path + u"\"...Verändert!\r\n";
  };
  // a.txt and z.txt come before anything in b, and b's subfolder d before f: a folder's files
  // first, then each subfolder in full.
  EXPECT_EQ(u"\r\n" + line(u"V:\\data\\a.txt") + line(u"V:\\data\\z.txt") +
                line(folder(u"V:\\data\\b") + u"c.txt") +
                line(folder(folder(u"V:\\data\\b") + u"d") + u"e.txt") +
                line(folder(u"V:\\data\\f") + u"g.txt") + u"\r\nVon 5 Dateien wurden 5 geändert!",
            AfterSettings());
}

TEST_F(RunTest, WithoutSubfoldersOnlyTheStartFolderIsProcessed) {
  disk.AddFile(u"V:\\data\\a.txt", "alt");
  disk.AddFile(u"V:\\data\\b\\c.txt", "alt");
  ::Run();
  // The file in the subfolder stays unchanged, and only one file is counted.
  EXPECT_EQ("alt", disk.File(u"V:\\data\\b\\c.txt").Bytes);
  EXPECT_EQ(1, JobSettings.FilesProcessed);
}

}  // namespace
