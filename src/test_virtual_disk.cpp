/*
 * Simulates a Windows-style disk in memory. files_ maps paths to bytes, attributes and link
 * counts, folders_ holds every known folder ending in '\', and FreeSpace is charged as content
 * grows and refunded as it shrinks. Most lookups pass a path through Key, so '/' and '\' reach the
 * same entry. A save runs GetSaveTarget, then either CreateTemporary and PutInPlace or
 * OpenInPlace, with a TVirtualWriter writing straight into the map entry; the fault fields make
 * chosen steps throw EFileError or refuse.
 */
#include "test_virtual_disk.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "file_mask.h"

namespace {

constexpr uint32_t kBlocking = 1 | 2 | 4;  // read-only, hidden, system

std::u16string FolderOf(const std::u16string& Path) {
  return Path.substr(0, Path.rfind(u'\\', Path.size() - 2) + 1);
}

std::u16string NameOf(const std::u16string& Path) { return Path.substr(FolderOf(Path).size()); }

[[noreturn]] void Fail(const std::u16string& What) { throw EFileError(What); }

// On POSIX the program puts '/' after the folders it builds.
std::u16string Key(std::u16string Path) {
  for (char16_t& c : Path)
    if (c == u'/') c = u'\\';
  return Path;
}

}  // namespace

// Writes straight into the file, as a disk does: what a failure interrupts stays half written.
class TVirtualWriter : public TFileWriter {
 public:
  TVirtualWriter(TVirtualDisk& Disk, std::u16string Path) : disk_(Disk), path_(std::move(Path)) {}

  // Growing charges FreeSpace once for the whole gap, so later writes within the reserved size
  // cost nothing; shrinking is left to Commit.
  void Reserve(uint64_t Size) override {
    std::string& bytes = disk_.files_.at(path_).Bytes;
    if (Size <= bytes.size()) return;
    const uint64_t growth = Size - bytes.size();
    if (growth > disk_.FreeSpace) Fail(u"Datenträger voll");
    disk_.FreeSpace -= growth;
    bytes.resize(static_cast<size_t>(Size));
  }

  void Write(std::string_view Bytes) override {
    std::string& bytes = disk_.files_.at(path_).Bytes;
    // Bytes below the current size are overwritten at no cost. Each byte past the end costs one
    // byte of FreeSpace, and running out throws with the bytes written so far kept.
    for (const char byte : Bytes) {
      if (position_ < bytes.size()) {
        bytes[position_] = byte;
      } else {
        if (disk_.FreeSpace == 0) Fail(u"Datenträger voll");
        --disk_.FreeSpace;
        bytes.push_back(byte);
      }
      ++position_;
    }
  }

  bool CommitReady() const override { return !disk_.FlushesLater; }

  void Commit() override {
    std::string& bytes = disk_.files_.at(path_).Bytes;
    // Cuts off whatever lies beyond the last written byte and refunds it: an in-place write of 6
    // bytes over a 10-byte file leaves 6 bytes and returns 4.
    if (bytes.size() <= position_) return;
    disk_.FreeSpace += bytes.size() - position_;
    bytes.resize(position_);
  }

 private:
  TVirtualDisk& disk_;
  std::u16string path_;
  size_t position_ = 0;
};

void TVirtualDisk::AddFile(const std::u16string& Path, std::string Bytes, uint32_t Attributes,
                           int Links) {
  AddFolder(FolderOf(Path));
  files_[Path] = {std::move(Bytes), Attributes, Links};
}

void TVirtualDisk::AddFolder(const std::u16string& Folder) {
  for (size_t end = Folder.find(u'\\'); end != std::u16string::npos;
       end = Folder.find(u'\\', end + 1))
    folders_.insert(Folder.substr(0, end + 1));
}

std::vector<std::u16string> TVirtualDisk::Paths() const {
  std::vector<std::u16string> paths;
  for (const auto& [path, file] : files_) paths.push_back(path);
  return paths;
}

bool TVirtualDisk::FindFiles(const std::u16string& FolderPath, const std::u16string& Mask,
                             std::vector<std::u16string>& Names) {
  const std::u16string Folder = Key(FolderPath);
  Names.clear();
  for (const auto& [path, file] : files_)
    if (FolderOf(path) == Folder && MatchesMask(NameOf(path), Mask)) Names.push_back(NameOf(path));
  return folders_.count(Folder) > 0;
}

bool TVirtualDisk::ListFolder(const std::u16string& FolderPath,
                              std::vector<TFolderEntry>& Entries) {
  const std::u16string Folder = Key(FolderPath);
  Entries.clear();
  for (const auto& [path, file] : files_)
    if (FolderOf(path) == Folder) Entries.push_back({NameOf(path), false});
  for (const std::u16string& folder : folders_)
    if (folder != Folder && FolderOf(folder) == Folder) {
      const std::u16string name = NameOf(folder);
      Entries.push_back({name.substr(0, name.size() - 1), true});
    }
  return folders_.count(Folder) > 0;
}

// There are no links: a path tells a file or folder apart.
bool TVirtualDisk::GetFileId(const std::u16string& Path, TFileId& Id) {
  const std::u16string key = Key(Path);
  if (!folders_.count(key) && !files_.count(key)) return false;
  Id = {1, std::hash<std::u16string>()(key)};
  return true;
}

bool TVirtualDisk::GetAttributes(const std::u16string& Path, uint32_t& Attributes) {
  const auto found = files_.find(Key(Path));
  // Folders have no entry in files_, so asking for a folder's attributes also fails.
  if (found == files_.end() || AttributeReadFails.count(Key(Path))) return false;
  Attributes = found->second.Attributes;
  return true;
}

bool TVirtualDisk::LiftAttributes(const std::u16string& Path, uint32_t Attributes) {
  // With none of the blocking bits set there is nothing to lift. Otherwise those bits are cleared
  // and the rest kept, so 0x23 becomes 0x20.
  if (!(Attributes & kBlocking)) return false;
  Existing(Path).Attributes = Attributes & ~kBlocking;
  return true;
}

void TVirtualDisk::SetAttributes(const std::u16string& Path, uint32_t Attributes) {
  AttributesSet.emplace_back(Key(Path), Attributes);
  const auto found = files_.find(Key(Path));
  if (found != files_.end()) found->second.Attributes = Attributes;
}

// Reads the file as it is at each read, as a disk does: a rewrite in place shows.
class TVirtualReader : public TFileReader {
 public:
  explicit TVirtualReader(const std::string& Bytes) : bytes_(Bytes), size_(Bytes.size()) {}
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t Offset, char* Bytes, size_t Size) override {
    // Reads stop at the smaller of the size at opening and the current size. For a file shrunk
    // from 10 to 6 bytes, ReadAt(4, ..., 8) returns 2 bytes, and growth after opening stays
    // unseen.
    if (Offset >= std::min<uint64_t>(size_, bytes_.size())) return 0;
    const size_t got = static_cast<size_t>(
        std::min<uint64_t>(Size, std::min<uint64_t>(size_, bytes_.size()) - Offset));
    std::memcpy(Bytes, bytes_.data() + Offset, got);
    return got;
  }

 private:
  const std::string& bytes_;
  uint64_t size_;
};

std::unique_ptr<TFileReader> TVirtualDisk::OpenFile(const std::u16string& Path) {
  if (ReadFails.count(Key(Path))) Fail(u"Lesefehler " + Path);
  return std::make_unique<TVirtualReader>(Existing(Path).Bytes);
}

TSaveTarget TVirtualDisk::GetSaveTarget(const std::u16string& Path) {
  const TFile& file = Existing(Path);
  return {Key(Path), file.Links > 1, file.Bytes.size()};
}

std::unique_ptr<TFileWriter> TVirtualDisk::CreateTemporary(const TSaveTarget& Target,
                                                           std::u16string& TempPath) {
  if (TemporaryRefused) return nullptr;
  const std::string number = std::to_string(++tempCount_);
  // Names run ~temp1, ~temp2 and so on in the target's folder and never repeat within one disk;
  // the new entry starts empty and costs no space.
  TempPath = FolderOf(Target.Path) + u"~temp" + std::u16string(number.begin(), number.end());
  files_[TempPath] = {};
  return std::make_unique<TVirtualWriter>(*this, TempPath);
}

std::unique_ptr<TFileWriter> TVirtualDisk::OpenInPlace(const TSaveTarget& Target) {
  Writable(Target.Path);
  return std::make_unique<TVirtualWriter>(*this, Target.Path);
}

void TVirtualDisk::PutInPlace(const std::u16string& TempPath, const TSaveTarget& Target) {
  // The target is gone and the temporary file stays, as after a replace interrupted halfway.
  if (PutInPlaceLosesTarget) {
    FreeSpace += files_.at(Target.Path).Bytes.size();
    files_.erase(Target.Path);
    Fail(u"Ersetzen halb geschehen");
  }
  if (PutInPlaceFails) Fail(u"Ersetzen fehlgeschlagen");
  TFile& target = Writable(Target.Path);
  // The temporary bytes were charged while they were written, so only the old content is refunded;
  // the target keeps its attributes and link count.
  FreeSpace += target.Bytes.size();
  target.Bytes = std::move(files_.at(TempPath).Bytes);
  files_.erase(TempPath);
}

void TVirtualDisk::RemoveTemporary(const std::u16string& TempPath) {
  const auto found = files_.find(TempPath);
  if (found == files_.end()) return;
  FreeSpace += found->second.Bytes.size();
  files_.erase(found);
}

bool TVirtualDisk::FileExists(const std::u16string& Path) { return files_.count(Key(Path)) > 0; }

TVirtualDisk::TFile& TVirtualDisk::Existing(const std::u16string& Path) {
  const auto found = files_.find(Key(Path));
  if (found == files_.end()) Fail(u"Nicht gefunden " + Path);
  return found->second;
}

TVirtualDisk::TFile& TVirtualDisk::Writable(const std::u16string& Path) {
  TFile& file = Existing(Path);
  if (file.Attributes & kBlocking) Fail(u"Zugriff verweigert " + Path);
  return file;
}
