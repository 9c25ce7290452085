// The file system as folder processing and the folder walk see it: a narrow interface with one real
// implementation per platform and a fault-injecting one for tests. Failures of reading and saving
// are EFileError exceptions; listing and attribute calls answer with their result.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exceptions.h"

// A failed file operation; its message names the operation and the system's reason.
class EFileError : public Exception {
 public:
  using Exception::Exception;
  const char16_t* ClassName() const override { return u"EFileError"; }
};

// Tells files and folders apart however links lead to them: device and inode, or volume and file
// index.
struct TFileId {
  uint64_t Volume = 0;
  uint64_t Index = 0;
  auto operator<=>(const TFileId&) const = default;
};

struct TFolderEntry {
  std::u16string Name;
  bool IsFolder = false;  // a folder or a link to one
};

// The file that saving a path really changes.
struct TSaveTarget {
  std::u16string Path;       // a link's target, so that the link stays a link
  bool SharedLinks = false;  // other hard links share the content: it must be rewritten in place
  uint64_t Size = 0;         // its present size
};

// A file open for reading; other processes may read it meanwhile, not write it.
class TFileReader {
 public:
  virtual ~TFileReader() = default;
  // Its size when it was opened.
  virtual uint64_t Size() const = 0;
  // Reads up to Size bytes from Offset on; fewer only where the file ends.
  virtual size_t ReadAt(uint64_t Offset, char* Bytes, size_t Size) = 0;
};

// A file open for writing from its first byte on.
class TFileWriter {
 public:
  virtual ~TFileWriter() = default;
  // Makes sure the file can grow to Size before any byte of it is overwritten.
  virtual void Reserve(uint64_t Size) = 0;
  // Writes the next bytes.
  virtual void Write(std::string_view Bytes) = 0;
  // Cuts the file after the last byte written and starts flushing it to the disk, so that other
  // work can go on meanwhile. A writer that flushes only in Commit does nothing here.
  virtual void StartCommit() {}
  // Whether Commit would return without waiting for the disk.
  virtual bool CommitReady() const { return true; }
  // Cuts the file after the last byte written and flushes it to the disk.
  virtual void Commit() = 0;
};

class TDisk {
 public:
  virtual ~TDisk() = default;

  // Names of the files in Folder (ending in a delimiter) that match Mask: regular files or links to
  // them, never folders or devices. False when the folder cannot be listed.
  virtual bool FindFiles(const std::u16string& Folder, const std::u16string& Mask,
                         std::vector<std::u16string>& Names) = 0;
  // Every entry of Folder except "." and "..". False when the folder cannot be listed.
  virtual bool ListFolder(const std::u16string& Folder, std::vector<TFolderEntry>& Entries) = 0;
  // Of a file or a folder (Path ending in a delimiter), following links.
  virtual bool GetFileId(const std::u16string& Path, TFileId& Id) = 0;

  // The attribute value (Windows attribute bits, POSIX mode bits); false when it cannot be read.
  virtual bool GetAttributes(const std::u16string& Path, uint32_t& Attributes) = 0;
  // Lifts from Attributes what stops the file from being rewritten; true when it changed any.
  virtual bool LiftAttributes(const std::u16string& Path, uint32_t Attributes) = 0;
  virtual void SetAttributes(const std::u16string& Path, uint32_t Attributes) = 0;

  // A regular file, open for reading.
  virtual std::unique_ptr<TFileReader> OpenFile(const std::u16string& Path) = 0;

  // The steps of saving (see TPendingSave).
  virtual TSaveTarget GetSaveTarget(const std::u16string& Path) = 0;
  // A new, empty file beside the target with its permissions, which the mask of the run cannot
  // pick up before it replaces the target. nullptr when the folder lets nobody create a file.
  virtual std::unique_ptr<TFileWriter> CreateTemporary(const TSaveTarget& Target,
                                                       std::u16string& TempPath) = 0;
  virtual std::unique_ptr<TFileWriter> OpenInPlace(const TSaveTarget& Target) = 0;
  // Puts the committed temporary file in the place of the target, as one step.
  virtual void PutInPlace(const std::u16string& TempPath, const TSaveTarget& Target) = 0;
  // Removes a temporary file that was not put in place; reports nothing.
  virtual void RemoveTemporary(const std::u16string& TempPath) = 0;
  // False also when the answer cannot be had.
  virtual bool FileExists(const std::u16string& Path) = 0;
};

// The disk the program works on: the real one, or the one a test has set (nullptr: real again).
TDisk& ActiveDisk();
void SetActiveDisk(TDisk* Disk);
