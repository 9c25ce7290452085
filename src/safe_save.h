// Saving a file's new content without ever leaving it damaged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "disk.h"

// The new content of a file, made while it is written.
class TFileContent {
 public:
  virtual ~TFileContent() = default;
  // Its size in bytes; asked only where it must be known before the first byte is written.
  virtual uint64_t Size() const = 0;
  // Writes all of it, in as many pieces as it likes.
  virtual void WriteTo(TFileWriter& Writer) const = 0;
  // Takes in whatever of the old file it still reads, which a rewrite in place would overwrite
  // before it is read.
  virtual void Detach() {}
};

// Makes new content the content of Path (of a link's target when Path is a link). The bytes go to
// a temporary file beside the target, which takes its place in one step once they are on the disk,
// so a failure or the end of the process at any point leaves either the old content or the new
// one. A file that other hard links share is rewritten in place instead, to keep them sharing it,
// as is a file in a folder that takes no new file; its new size is reserved first, so a full disk
// fails before any byte is overwritten. The save goes in steps, so that other work can be done
// while the disk flushes. All steps raise EFileError.
class TPendingSave {
 public:
  // Finds the file that saving Path changes and, where it can, makes the temporary file.
  TPendingSave(TDisk& Disk, const std::u16string& Path);
  // A save not finished leaves the old content and no temporary file.
  ~TPendingSave();
  TPendingSave(const TPendingSave&) = delete;
  TPendingSave& operator=(const TPendingSave&) = delete;

  // Whether Write rewrites the file itself, which cannot be taken back.
  bool InPlace() const { return !writer_; }
  // Writes the content and starts flushing it; a rewrite in place is finished here.
  void Write(TFileContent& Content);
  // Whether Finish would return without waiting for the disk.
  bool Ready() const { return !writer_ || writer_->CommitReady(); }
  // Puts the new content in place once it is on the disk.
  void Finish();

 private:
  void Discard();

  TDisk& disk_;
  TSaveTarget target_;
  std::u16string tempPath_;
  std::unique_ptr<TFileWriter> writer_;  // the temporary file, until it is put in place
};
