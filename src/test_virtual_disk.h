// A disk in memory for tests, with the faults that are hard to bring about on a real one. Paths use
// '\' between folders; folders end in '\'. Attributes are Windows bits: read-only, hidden and
// system keep a file from being written until they are lifted.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "disk.h"

class TVirtualDisk : public TDisk {
 public:
  struct TFile {
    std::string Bytes;
    uint32_t Attributes = 0;
    int Links = 1;  // hard links sharing the content
  };

  // Adds a file and the folders above it.
  void AddFile(const std::u16string& Path, std::string Bytes, uint32_t Attributes = 0,
               int Links = 1);
  void AddFolder(const std::u16string& Folder);
  const TFile& File(const std::u16string& Path) const { return files_.at(Path); }
  // Every file there is, temporary ones included.
  std::vector<std::u16string> Paths() const;

  // Faults.
  std::set<std::u16string> ReadFails;           // reading the file fails
  std::set<std::u16string> AttributeReadFails;  // its attributes cannot be read
  bool TemporaryRefused = false;                // the folder takes no new file
  bool PutInPlaceFails = false;        // the written temporary file cannot replace the file
  bool PutInPlaceLosesTarget = false;  // ... and the file is gone by then
  uint64_t FreeSpace = UINT64_MAX;     // bytes that can still be written
  bool FlushesLater = false;  // a save is not on the disk until the program waits for it

  // Attribute values set, in order, with the path they were set on.
  std::vector<std::pair<std::u16string, uint32_t>> AttributesSet;

  bool FindFiles(const std::u16string& Folder, const std::u16string& Mask,
                 std::vector<std::u16string>& Names) override;
  bool ListFolder(const std::u16string& Folder, std::vector<TFolderEntry>& Entries) override;
  bool GetFileId(const std::u16string& Path, TFileId& Id) override;
  bool GetAttributes(const std::u16string& Path, uint32_t& Attributes) override;
  bool LiftAttributes(const std::u16string& Path, uint32_t Attributes) override;
  void SetAttributes(const std::u16string& Path, uint32_t Attributes) override;
  std::unique_ptr<TFileReader> OpenFile(const std::u16string& Path) override;
  TSaveTarget GetSaveTarget(const std::u16string& Path) override;
  std::unique_ptr<TFileWriter> CreateTemporary(const TSaveTarget& Target,
                                               std::u16string& TempPath) override;
  std::unique_ptr<TFileWriter> OpenInPlace(const TSaveTarget& Target) override;
  void PutInPlace(const std::u16string& TempPath, const TSaveTarget& Target) override;
  void RemoveTemporary(const std::u16string& TempPath) override;
  bool FileExists(const std::u16string& Path) override;

 private:
  friend class TVirtualWriter;
  TFile& Existing(const std::u16string& Path);
  TFile& Writable(const std::u16string& Path);

  std::map<std::u16string, TFile> files_;
  std::set<std::u16string> folders_;
  int tempCount_ = 0;
};
