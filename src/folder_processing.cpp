#include "folder_processing.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

#include "disk.h"
#include "exceptions.h"
#include "file_list.h"
#include "job_settings.h"
#include "lu_konsole.h"
#include "platform.h"
#include "replace_in_list.h"
#include "safe_save.h"

namespace {

// Dropped: taken back because the user cancelled before it was saved.
enum class TOutcome { Changed, Left, LeftBinary, ReadFailure, WriteFailure, Dropped };

constexpr char16_t kEscape = 27;
// Saves flushed at the same time, and lines held back behind them, at most.
constexpr size_t kMaxPendingSaves = 8;
constexpr size_t kMaxWaiting = 4096;

// A file taken up whose line is not yet written.
struct TTakenFile {
  std::u16string Path;
  bool Announced = false;  // its "Bearbeite" is written and it is counted
  bool AttributesKnown = false;
  bool Lifted = false;
  uint32_t Attributes = 0;
  TOutcome Outcome = TOutcome::Left;
  std::unique_ptr<TPendingSave> Save;  // not yet finished
  TFileId Id;                          // of the file that Save changes
};

// In the order they were taken up. A file behind a save still on its way has done nothing that
// dropping it does not undo: it was read, lifted attributes are put back, and its own save, if
// any, is not in place yet.
std::deque<TTakenFile> Waiting;
size_t PendingSaves = 0;

// Runs Step; false when it failed with an error that the file's line reports.
template <typename TStep>
bool Succeeds(TStep Step) {
  try {
    Step();
    return true;
  } catch (const Exception&) {
  } catch (const std::exception&) {
  }
  return false;
}

bool NeedsAnswer(TOutcome Outcome) {
  return Outcome == TOutcome::ReadFailure || Outcome == TOutcome::WriteFailure;
}

void Announce(TTakenFile& File) {
  // The first file of the run ends the line that "Suche Dateien..." left open.
  if (JobSettings.FilesProcessed == 0) ConsoleWriteLn(u"");
  ConsoleWrite(u"Bearbeite: \"" + File.Path + u"\"...");
  ++JobSettings.FilesProcessed;
  File.Announced = true;
}

// A saved file is a new file; it gets the former attributes even where none were lifted.
void RestoreAttributes(TDisk& Disk, const TTakenFile& File) {
  if (File.Lifted || (File.AttributesKnown && File.Outcome == TOutcome::Changed))
    Disk.SetAttributes(File.Path, File.Attributes);
}

// An Escape that the poll before a later file took answers the prompt at once: it was pressed
// before the prompt could show.
void Prompt(std::u16string_view Message) {
  Beep();
  ConsoleWrite(Message);
  if (!JobSettings.Cancelled) JobSettings.Cancelled = ReadKey() == kEscape;
  ConsoleWriteLn(u"");
}

// Finishes the file's save and writes its line; true when the user cancelled at its prompt.
bool Report(TDisk& Disk, TTakenFile& File) {
  if (!File.Announced) Announce(File);
  if (File.Save) {
    --PendingSaves;
    if (!Succeeds([&] { File.Save->Finish(); })) File.Outcome = TOutcome::WriteFailure;
    File.Save.reset();
    RestoreAttributes(Disk, File);
  }
  switch (File.Outcome) {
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
    case TOutcome::Dropped:
      break;
  }
  return NeedsAnswer(File.Outcome) && JobSettings.Cancelled;
}

void Drop(TDisk& Disk, TTakenFile& File) {
  File.Save.reset();
  if (File.Lifted) Disk.SetAttributes(File.Path, File.Attributes);
}

void DropWaiting(TDisk& Disk) {
  for (TTakenFile& file : Waiting) Drop(Disk, file);
  Waiting.clear();
  PendingSaves = 0;
}

// Reports the waiting files in order, as far as their saves are done; waits for the disk while
// more than KeepPending saves are on their way, or too many lines are held back.
void ReportWaiting(TDisk& Disk, size_t KeepPending) {
  while (!Waiting.empty()) {
    TTakenFile& first = Waiting.front();
    if (first.Save && !first.Save->Ready() && PendingSaves <= KeepPending &&
        Waiting.size() <= kMaxWaiting)
      return;
    // It stays waiting until its line is written, so that a failure of the console drops it.
    const bool cancelled = Report(Disk, first);
    Waiting.pop_front();
    if (cancelled) {
      // The files after it were never taken up.
      DropWaiting(Disk);
      return;
    }
  }
}

// Whether a save on its way changes the file at Path, which must then be read after it.
bool SavePendingFor(TDisk& Disk, const std::u16string& Path) {
  TFileId id;
  if (!Disk.GetFileId(Path, id)) return true;
  return std::any_of(Waiting.begin(), Waiting.end(),
                     [&](const TTakenFile& File) { return File.Save && File.Id == id; });
}

// Loads, replaces and starts the save; the guards tell a read failure from a write failure.
TOutcome LoadReplaceSave(TDisk& Disk, TTakenFile& File) {
  TOutcome loaded = TOutcome::Changed;
  if (!Succeeds([&] {
        FileList->LoadFromFile(Disk, File.Path);
        if (!ReplaceInList())
          loaded = TOutcome::Left;
        else if (!FileList->HoldsAllContent())  // saving lines that cannot hold it would damage it
          loaded = TOutcome::LeftBinary;
      }))
    return TOutcome::ReadFailure;
  if (loaded != TOutcome::Changed) return loaded;
  std::unique_ptr<TPendingSave> save;
  if (!Succeeds([&] { save = std::make_unique<TPendingSave>(Disk, File.Path); }))
    return TOutcome::WriteFailure;
  // A rewrite in place cannot be taken back: the saves before it must stand first.
  if (save->InPlace() && PendingSaves > 0) {
    ReportWaiting(Disk, 0);
    if (JobSettings.Cancelled) return TOutcome::Dropped;
  }
  if (!Succeeds([&] { FileList->SaveTo(*save); })) return TOutcome::WriteFailure;
  File.Save = std::move(save);
  return TOutcome::Changed;
}

void Take(TDisk& Disk, const std::u16string& Path) {
  if (PendingSaves > 0 && SavePendingFor(Disk, Path)) {
    ReportWaiting(Disk, 0);
    if (JobSettings.Cancelled) return;
  }
  TTakenFile file;
  file.Path = Path;
  if (Waiting.empty()) Announce(file);
  // Attributes that cannot be read are not touched at all, rather than set to a guess.
  file.AttributesKnown = Disk.GetAttributes(Path, file.Attributes);
  file.Lifted = file.AttributesKnown && Disk.LiftAttributes(Path, file.Attributes);
  file.Outcome = LoadReplaceSave(Disk, file);
  if (!file.Save) RestoreAttributes(Disk, file);
  if (file.Outcome == TOutcome::Dropped) return;
  if (file.Save) ++PendingSaves;
  // A save whose file cannot be told apart from others is finished before the next file.
  const bool finish = NeedsAnswer(file.Outcome) ||
                      (file.Save && !file.Save->Ready() && !Disk.GetFileId(Path, file.Id));
  Waiting.push_back(std::move(file));
  ReportWaiting(Disk, finish ? 0 : kMaxPendingSaves);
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
    Take(disk, Folder + name);
  }
}

void FinishFiles() { ReportWaiting(ActiveDisk(), 0); }

void DropFiles() { DropWaiting(ActiveDisk()); }
