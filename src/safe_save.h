// Saving a file's new content without ever leaving it damaged.
#pragma once

#include <cstdint>
#include <string>

class TDisk;
class TFileWriter;

// The new content of a file, made while it is written.
class TFileContent {
 public:
  virtual ~TFileContent() = default;
  // Its size in bytes; asked only where it must be known before the first byte is written.
  virtual uint64_t Size() const = 0;
  // Writes all of it, in as many pieces as it likes.
  virtual void WriteTo(TFileWriter& Writer) const = 0;
};

// Makes Content the content of Path (of a link's target when Path is a link). The bytes go to a
// temporary file beside the target, which then takes its place in one step, so a failure or the
// end of the process at any point leaves either the old content or the new one. A file that other
// hard links share is rewritten in place instead, to keep them sharing it; its new size is reserved
// first, so a full disk fails before any byte is overwritten. Raises EFileError.
void SaveFileSafely(TDisk& Disk, const std::u16string& Path, const TFileContent& Content);
