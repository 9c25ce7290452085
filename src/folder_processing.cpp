#include "folder_processing.h"

#include <exception>
#include <vector>

#include "disk.h"
#include "exceptions.h"
#include "file_list.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "platform.h"
#include "replace_in_list.h"

namespace {

enum class TOutcome { Changed, Left, LeftBinary, ReadFailure, WriteFailure };

constexpr char16_t kEscape = 27;

// Loads, replaces and saves; the two guards tell a read failure from a write failure.
TOutcome LoadReplaceSave(TDisk& Disk, const std::u16string& Path) {
  try {
    FileList->LoadFromFile(Disk, Path);
    if (!ReplaceInList()) return TOutcome::Left;
    // Saving lines that cannot hold all of the file would damage it.
    if (!FileList->HoldsAllContent()) return TOutcome::LeftBinary;
  } catch (const Exception&) {
    return TOutcome::ReadFailure;
  } catch (const std::exception&) {
    return TOutcome::ReadFailure;
  }
  try {
    FileList->SaveToFile(Disk, Path);
  } catch (const Exception&) {
    return TOutcome::WriteFailure;
  } catch (const std::exception&) {
    return TOutcome::WriteFailure;
  }
  return TOutcome::Changed;
}

void Prompt(std::u16string_view Message) {
  Beep();
  ConsoleWrite(Message);
  JobSettings.Cancelled = ReadKey() == kEscape;
  ConsoleWriteLn(u"");
}

void ProcessFile(TDisk& Disk, const std::u16string& Path) {
  // Attributes that cannot be read are not touched at all, rather than set to a guess.
  uint32_t attributes = 0;
  const bool known = Disk.GetAttributes(Path, attributes);
  const bool lifted = known && Disk.LiftAttributes(Path, attributes);
  const TOutcome outcome = LoadReplaceSave(Disk, Path);
  // A saved file is a new file; it gets the former attributes even where none were lifted.
  if (lifted || (known && outcome == TOutcome::Changed)) Disk.SetAttributes(Path, attributes);

  switch (outcome) {
    case TOutcome::Changed:
      ++JobSettings.FilesChanged;
      ConsoleWriteLn(u"Verändert!");
      break;
    case TOutcome::Left:
      ConsoleWriteLn(u"Belassen!");
      break;
    case TOutcome::LeftBinary:
      ConsoleWriteLn(u"Belassen (Binärdaten)!");
      break;
    case TOutcome::ReadFailure:
      Prompt(u"Lesefehler! (Taste)...");
      break;
    case TOutcome::WriteFailure:
      Prompt(u"Schreibfehler! (Taste)...");
      break;
  }
}

}  // namespace

void ProcessFolder(const std::u16string& Folder) {
  TDisk& disk = ActiveDisk();
  // The names are all taken before any file is saved, so that no temporary file of a save can be
  // met as a match.
  std::vector<std::u16string> names;
  disk.FindFiles(Folder, ExtractFileName(JobSettings.InFile), names);
  for (const std::u16string& name : names) {
    if (JobSettings.Cancelled || EscapePressed()) {
      JobSettings.Cancelled = true;
      return;
    }
    const std::u16string path = Folder + name;
    // The first file of the run ends the line that "Suche Dateien..." left open.
    if (JobSettings.FilesProcessed == 0) ConsoleWriteLn(u"");
    ConsoleWrite(u"Bearbeite: \"" + path + u"\"...");
    ++JobSettings.FilesProcessed;
    ProcessFile(disk, path);
  }
}
