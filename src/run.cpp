/*
 * Runs one job. It echoes the settings as typed, decodes the search and replacement strings in
 * JobSettings, then processes the folder part of InFile, alone or with all its subfolders, and
 * prints a summary. FileList and the set of walked folders exist only inside a TWalkScope.
 * FinishFiles runs before that scope drops any files still waiting.
 */
#include "run.h"

#include <set>
#include <string>
#include <vector>

#include "disk.h"
#include "file_list.h"
#include "folder_processing.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "platform.h"
#include "special_chars.h"

std::unique_ptr<TTextFile> FileList;

namespace {

// The folders walked in this run: a link that leads back to one of them is not followed again.
std::set<TFileId> WalkedFolders;

const char16_t* YesNo(bool Value) { return Value ? u"Ja" : u"Nein"; }

// FileList and the walk's memory live only while the folders are processed; files still waiting
// when a failure ends the walk are dropped.
class TWalkScope {
 public:
  TWalkScope() {
    FileList = std::make_unique<TTextFile>();
    WalkedFolders.clear();
  }
  // Runs even when the walk throws, so every run ends with no FileList and an empty set.
  ~TWalkScope() {
    DropFiles();
    FileList.reset();
    WalkedFolders.clear();
  }
  TWalkScope(const TWalkScope&) = delete;
  TWalkScope& operator=(const TWalkScope&) = delete;
};

}  // namespace

void Run() {
  ShowSettings();
  ConsoleWrite(u"Suche Dateien...");
  // Decoding comes after ShowSettings, so the echo shows the strings as typed.
  JobSettings.SearchText = DecodeSpecialChars(JobSettings.SearchText);
  JobSettings.ReplaceText = DecodeSpecialChars(JobSettings.ReplaceText);
  // Keeps the folder of InFile with a delimiter at its end: V:\data\*.txt gives V:\data\.
  const std::u16string startFolder =
      IncludeTrailingPathDelimiter(ExtractFilePath(JobSettings.InFile));
  {
    const TWalkScope scope;
    if (JobSettings.WithSubfolders)
      WalkFolders(startFolder);
    else
      ProcessFolder(startFolder);
    FinishFiles();
  }
  ShowSummary();
}

void ShowSettings() {
  ConsoleWriteLn(u"Indatei: \"" + JobSettings.InFile + u"\"");
  ConsoleWriteLn(u"Suchstring: \"" + JobSettings.SearchText + u"\"");
  ConsoleWriteLn(u"Ersetzungsstring: \"" + JobSettings.ReplaceText + u"\"");
  ConsoleWriteLn(std::u16string(u"Groß-/Kleinschreibung beachten: ") +
                 YesNo(JobSettings.CaseSensitive));
  ConsoleWriteLn(std::u16string(u"Unterverzeichnisse: ") + YesNo(JobSettings.WithSubfolders));
  ConsoleWriteLn(u"");
}

void WalkFolders(const std::u16string& Folder) {
  TDisk& disk = ActiveDisk();
  TFileId id;
  // A folder walked before is skipped. One whose id cannot be read is still processed, without
  // that guard.
  if (disk.GetFileId(Folder, id) && !WalkedFolders.insert(id).second) return;
  ProcessFolder(Folder);
  if (JobSettings.Cancelled) return;
  std::vector<TFolderEntry> entries;
  if (!disk.ListFolder(Folder, entries)) return;
  // Each subfolder is walked fully before the next entry, depth-first in listing order. Escape
  // marks the job cancelled, which also stops the outer levels.
  for (const TFolderEntry& entry : entries) {
    if (JobSettings.Cancelled || EscapePressed()) {
      JobSettings.Cancelled = true;
      return;
    }
    if (entry.IsFolder) WalkFolders(IncludeTrailingPathDelimiter(Folder + entry.Name));
  }
}

void ShowSummary() {
  // No file line has ended the line "Suche Dateien...".
  if (JobSettings.FilesProcessed == 0) ConsoleWriteLn(u"");
  ConsoleWriteLn(u"");
  if (JobSettings.Cancelled) ConsoleWriteLn(u"Es wurde durch den Benutzer abgebrochen!");
  if (JobSettings.FilesProcessed == 0) {
    Beep();
    ConsoleWriteLn(u"Es wurden keine entsprechenden Dateien gefunden!");
    return;
  }
  // "Datei" gains "en" for any file count but 1, and "wurde" gains "n" for any changed count but
  // 1.
  ConsoleWrite(std::u16string(u"Von ").append(GroupThousands(JobSettings.FilesProcessed)) +
               u" Datei");
  if (JobSettings.FilesProcessed != 1) ConsoleWrite(u"en");
  ConsoleWrite(u" wurde");
  if (JobSettings.FilesChanged != 1) ConsoleWrite(u"n");
  ConsoleWrite(std::u16string(u" ").append(GroupThousands(JobSettings.FilesChanged)) +
               u" geändert!");
}

std::u16string GroupThousands(int32_t N) {
  const std::string digits = std::to_string(N);
  std::u16string text(digits.begin(), digits.end());
  // One point per full group of three left of the last three digits. For 1234567, 7 digits give 2
  // groups: the first point goes at index 4 (1234.567), the second at index 1 (1.234.567).
  const size_t groups = (text.size() - 1) / 3;
  for (size_t i = 1; i <= groups; ++i) text.insert(text.size() + 1 - 4 * i, 1, u'.');
  return text;
}
