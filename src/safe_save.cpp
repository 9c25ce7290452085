#include "safe_save.h"

#include <memory>

#include "disk.h"

namespace {

void RewriteInPlace(TDisk& Disk, const TSaveTarget& Target, const TFileContent& Content) {
  const std::unique_ptr<TFileWriter> writer = Disk.OpenInPlace(Target);
  writer->Reserve(Content.Size());
  Content.WriteTo(*writer);
  writer->Commit();
}

}  // namespace

void SaveFileSafely(TDisk& Disk, const std::u16string& Path, const TFileContent& Content) {
  const TSaveTarget target = Disk.GetSaveTarget(Path);
  if (target.SharedLinks) {
    RewriteInPlace(Disk, target, Content);
    return;
  }
  std::u16string tempPath;
  std::unique_ptr<TFileWriter> writer = Disk.CreateTemporary(target, tempPath);
  if (!writer) {
    // A folder closed to new files with a writable file in it: the file can still be rewritten.
    RewriteInPlace(Disk, target, Content);
    return;
  }
  try {
    Content.WriteTo(*writer);
    writer->Commit();
    writer.reset();  // closed before it moves
    Disk.PutInPlace(tempPath, target);
  } catch (...) {
    writer.reset();
    // Where putting it in place went half way, the temporary file may hold the only content left.
    if (Disk.FileExists(target.Path)) Disk.RemoveTemporary(tempPath);
    throw;
  }
}
