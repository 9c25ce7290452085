#include "safe_save.h"

TPendingSave::TPendingSave(TDisk& Disk, const std::u16string& Path)
    : disk_(Disk), target_(Disk.GetSaveTarget(Path)) {
  if (!target_.SharedLinks) writer_ = Disk.CreateTemporary(target_, tempPath_);
}

TPendingSave::~TPendingSave() {
  if (writer_) Discard();
}

void TPendingSave::Write(TFileContent& Content) {
  if (!writer_) {
    Content.Detach();
    const std::unique_ptr<TFileWriter> writer = disk_.OpenInPlace(target_);
    writer->Reserve(Content.Size());
    Content.WriteTo(*writer);
    writer->Commit();
    return;
  }
  try {
    Content.WriteTo(*writer_);
    writer_->StartCommit();
  } catch (...) {
    Discard();
    throw;
  }
}

void TPendingSave::Finish() {
  if (!writer_) return;
  try {
    writer_->Commit();
    writer_.reset();  // closed before it moves
    disk_.PutInPlace(tempPath_, target_);
  } catch (...) {
    Discard();
    throw;
  }
}

void TPendingSave::Discard() {
  writer_.reset();
  // Where putting it in place went half way, the temporary file may hold the only content left.
  if (disk_.FileExists(target_.Path)) disk_.RemoveTemporary(tempPath_);
}
