// The file system on POSIX. Attributes are the mode bits; "read-only" is an owner without write
// permission. There are no share modes: other processes are not kept from writing a file being
// read.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "disk.h"
#include "file_mask.h"
#include "path_text_posix.h"
#include "platform.h"
#include "signal_exit_posix.h"

namespace {

[[noreturn]] void Fail(std::u16string_view What, const std::u16string& Path, int Error) {
  throw EFileError(std::u16string(What) + u" \"" + Path + u"\": " +
                   FromOsPath(std::strerror(Error)));
}

class TFileHandle {
 public:
  explicit TFileHandle(int Fd) : fd_(Fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) close(fd_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Get() const { return fd_; }
  void Reset(int Fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = Fd;
  }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

class TPosixWriter : public TFileWriter {
 public:
  TPosixWriter(int Fd, std::u16string Path, uint64_t Size)
      : file_(Fd), path_(std::move(Path)), size_(Size) {}

  // A file rewritten in place is damaged if the process ends half way: a signal that would end
  // it waits until the file is written and closed.
  void HoldExitSignals() { held_.emplace(); }

  void Reserve(uint64_t Size) override {
    if (Size <= size_) return;
    // Only the growth is allocated, so even an emulated allocation writes no byte of the content.
    const int error =
        posix_fallocate(file_.Get(), static_cast<off_t>(size_), static_cast<off_t>(Size - size_));
    if (error != 0) {
      if (ftruncate(file_.Get(), static_cast<off_t>(size_)) != 0) {
        // The file keeps zeros behind its content; its content itself is untouched.
      }
      Fail(u"Kein Platz für", path_, error);
    }
    size_ = Size;
  }

  void Write(std::string_view Bytes) override {
    while (!Bytes.empty()) {
      const ssize_t done =
          pwrite(file_.Get(), Bytes.data(), Bytes.size(), static_cast<off_t>(written_));
      if (done < 0) {
        if (errno == EINTR) continue;
        Fail(u"Schreiben von", path_, errno);
      }
      written_ += static_cast<uint64_t>(done);
      Bytes.remove_prefix(static_cast<size_t>(done));
    }
    StartWriteBack();
  }

  // The flush waits for the disk, which takes longer than reading and searching many files: it
  // runs on a thread of its own while the program goes on.
  void StartCommit() override {
    Cut();
    // The exit signals stay with the main thread (signal_exit_posix.h).
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    try {
      flush_ = std::async(std::launch::async,
                          [fd = file_.Get()] { return fsync(fd) == 0 ? 0 : errno; });
    } catch (const std::system_error&) {
      // No thread to be had: Commit flushes.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  bool CommitReady() const override {
    return !flush_.valid() ||
           flush_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  void Commit() override {
    Cut();
    const int error = flush_.valid() ? flush_.get() : fsync(file_.Get()) == 0 ? 0 : errno;
    if (error != 0) Fail(u"Schreiben von", path_, error);
  }

 private:
  void Cut() {
    if (size_ <= written_) return;
    if (ftruncate(file_.Get(), static_cast<off_t>(written_)) != 0)
      Fail(u"Kürzen von", path_, errno);
    size_ = written_;
  }

  // A large file goes to the disk while the rest is still being made, so that the flush at the end
  // finds little left to do.
  void StartWriteBack() {
#ifdef SYNC_FILE_RANGE_WRITE
    constexpr uint64_t kWriteBackStep = 8 * 1024 * 1024;
    if (written_ - writtenBack_ < kWriteBackStep) return;
    // Only a hint: a failure shows in the flush at the end.
    sync_file_range(file_.Get(), static_cast<off_t>(writtenBack_),
                    static_cast<off_t>(written_ - writtenBack_), SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
#endif
  }

  std::optional<TExitSignalsHeld> held_;  // released after the file is closed
  TFileHandle file_;
  std::u16string path_;
  uint64_t size_;
  uint64_t written_ = 0;
  uint64_t writtenBack_ = 0;
  std::future<int> flush_;  // the flush under way: gone before the file is closed
};

class TPosixReader : public TFileReader {
 public:
  TPosixReader(int Fd, std::u16string Path, uint64_t Size)
      : file_(Fd), path_(std::move(Path)), size_(Size) {}

  uint64_t Size() const override { return size_; }

  // No further than the size when opened: what the file grew by meanwhile is no part of it.
  size_t ReadAt(uint64_t Offset, char* Bytes, size_t Size) override {
    size_t got = 0;
    while (got < Size && Offset + got < size_) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(Size - got, size_ - Offset - got));
      const ssize_t done = pread(file_.Get(), Bytes + got, want, static_cast<off_t>(Offset + got));
      if (done < 0) {
        if (errno == EINTR) continue;
        Fail(u"Lesen von", path_, errno);
      }
      if (done == 0) break;
      got += static_cast<size_t>(done);
    }
    return got;
  }

 private:
  TFileHandle file_;
  std::u16string path_;
  uint64_t size_;
};

std::u16string FolderOf(const std::u16string& Path) { return Path.substr(0, Path.rfind(u'/') + 1); }

// The kind of a directory entry, following a link; false when it cannot be told.
bool EntryMode(DIR* Dir, const dirent& Entry, mode_t& Mode) {
  switch (Entry.d_type) {
    case DT_REG:
      Mode = S_IFREG;
      return true;
    case DT_DIR:
      Mode = S_IFDIR;
      return true;
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:
      Mode = 0;  // a device, FIFO or socket
      return true;
  }
  struct stat info;
  if (fstatat(dirfd(Dir), Entry.d_name, &info, 0) != 0) return false;
  Mode = info.st_mode & S_IFMT;
  return true;
}

// Calls Take(name, mode) for every entry but "." and ".."; false when the folder cannot be opened.
template <typename Taker>
bool ReadFolder(const std::u16string& Folder, Taker Take) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(OsPath(Folder).c_str()), closedir);
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    mode_t mode;
    if (EntryMode(dir.get(), *entry, mode)) Take(FromOsPath(entry->d_name), mode);
  }
  return true;
}

// The order in which NTFS keeps names, so that runs are alike on every system.
template <typename T, typename NameOf>
void SortByName(std::vector<T>& Items, NameOf Name) {
  std::vector<std::pair<std::u16string, size_t>> keys;
  keys.reserve(Items.size());
  for (size_t i = 0; i < Items.size(); ++i) {
    std::u16string key = Name(Items[i]);
    OsUpperCase(key.data(), key.size());
    keys.emplace_back(std::move(key), i);
  }
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return Name(Items[a.second]) < Name(Items[b.second]);
  });
  std::vector<T> sorted;
  sorted.reserve(Items.size());
  for (const auto& key : keys) sorted.push_back(std::move(Items[key.second]));
  Items = std::move(sorted);
}

class TPosixDisk : public TDisk {
 public:
  bool FindFiles(const std::u16string& Folder, const std::u16string& Mask,
                 std::vector<std::u16string>& Names) override {
    Names.clear();
    // The walk lists the same folder for its subfolders next: one read of it serves both.
    listedFolder_ = Folder;
    listedEntries_.clear();
    const bool listed = ReadFolder(Folder, [&](std::u16string Name, mode_t Mode) {
      if (Mode == S_IFREG && MatchesMask(Name, Mask)) Names.push_back(Name);
      listedEntries_.push_back({std::move(Name), Mode == S_IFDIR});
    });
    if (!listed) listedFolder_.clear();
    SortByName(Names, [](const std::u16string& Name) -> const std::u16string& { return Name; });
    return listed;
  }

  bool ListFolder(const std::u16string& Folder, std::vector<TFolderEntry>& Entries) override {
    Entries.clear();
    bool listed = true;
    if (Folder == listedFolder_) {
      Entries.swap(listedEntries_);
    } else {
      listed = ReadFolder(Folder, [&](std::u16string Name, mode_t Mode) {
        Entries.push_back({std::move(Name), Mode == S_IFDIR});
      });
    }
    listedFolder_.clear();
    listedEntries_.clear();
    SortByName(Entries,
               [](const TFolderEntry& Entry) -> const std::u16string& { return Entry.Name; });
    return listed;
  }

  bool GetFileId(const std::u16string& Path, TFileId& Id) override {
    struct stat info;
    if (!Look(Path, info)) return false;
    Id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
  }

  bool GetAttributes(const std::u16string& Path, uint32_t& Attributes) override {
    struct stat info;
    if (!Look(Path, info)) return false;
    Attributes = info.st_mode & 07777;
    return true;
  }

  bool LiftAttributes(const std::u16string& Path, uint32_t Attributes) override {
    if (Attributes & S_IWUSR) return false;
    std::string name;
    const int folder = InFolder(Path, name);
    return fchmodat(folder, name.c_str(), static_cast<mode_t>(Attributes | S_IWUSR), 0) == 0;
  }

  void SetAttributes(const std::u16string& Path, uint32_t Attributes) override {
    Forget();
    std::string name;
    const int folder = InFolder(Path, name);
    fchmodat(folder, name.c_str(), static_cast<mode_t>(Attributes), 0);
  }

  std::unique_ptr<TFileReader> OpenFile(const std::u16string& Path) override {
    if (Path != openedPath_) {
      const int error = Open(Path);
      if (error != 0) Fail(u"Öffnen von", Path, error);
    }
    const struct stat info = openedInfo_;
    auto reader = std::make_unique<TPosixReader>(opened_.Release(), Path,
                                                 static_cast<uint64_t>(info.st_size));
    Forget();
    if (!S_ISREG(info.st_mode)) Fail(u"Lesen von", Path, EINVAL);
    return reader;
  }

  TSaveTarget GetSaveTarget(const std::u16string& Path) override {
    char* real = realpath(OsPath(Path).c_str(), nullptr);
    if (!real) Fail(u"Auflösen von", Path, errno);
    TSaveTarget target;
    target.Path = FromOsPath(real);
    std::free(real);
    struct stat info;
    if (stat(OsPath(target.Path).c_str(), &info) != 0) Fail(u"Prüfen von", target.Path, errno);
    target.SharedLinks = info.st_nlink > 1;
    target.Size = static_cast<uint64_t>(info.st_size);
    return target;
  }

  std::unique_ptr<TFileWriter> CreateTemporary(const TSaveTarget& Target,
                                               std::u16string& TempPath) override {
    struct stat original;
    if (stat(OsPath(Target.Path).c_str(), &original) != 0) Fail(u"Prüfen von", Target.Path, errno);
    int fd;
    const TExitSignalsHeld held;
    for (;;) {
      TempPath = FolderOf(Target.Path) + TempName();
      fd = open(OsPath(TempPath).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
      if (fd >= 0) break;
      if (errno == EEXIST || errno == EINTR) continue;
      if (errno == EACCES || errno == EPERM) return nullptr;
      Fail(u"Anlegen von", TempPath, errno);
    }
    AddPendingTemporary(OsPath(TempPath).c_str());
    auto writer = std::make_unique<TPosixWriter>(fd, TempPath, 0);
    // The owner first: changing it clears set-id bits, which the mode then puts back.
    if (fchown(fd, original.st_uid, original.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
      // Not permitted: the new file belongs to the user of the run.
    }
    if (fchmod(fd, original.st_mode & 07777) != 0) {
      const int error = errno;
      writer.reset();
      RemoveTemporary(TempPath);
      Fail(u"Rechte setzen für", TempPath, error);
    }
    return writer;
  }

  std::unique_ptr<TFileWriter> OpenInPlace(const TSaveTarget& Target) override {
    Forget();
    const int fd = open(OsPath(Target.Path).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) Fail(u"Öffnen von", Target.Path, errno);
    struct stat info;
    const int error = fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
    if (error != 0) {
      close(fd);
      Fail(u"Öffnen von", Target.Path, error);
    }
    auto writer =
        std::make_unique<TPosixWriter>(fd, Target.Path, static_cast<uint64_t>(info.st_size));
    writer->HoldExitSignals();
    return writer;
  }

  void PutInPlace(const std::u16string& TempPath, const TSaveTarget& Target) override {
    Forget();
    if (rename(OsPath(TempPath).c_str(), OsPath(Target.Path).c_str()) != 0)
      Fail(u"Ersetzen von", Target.Path, errno);
    RemovePendingTemporary(OsPath(TempPath).c_str());
    // The folder is not flushed: the new content is already on the disk, and until the system
    // writes the folder a power failure can only bring back the old content, never a mix.
  }

  void RemoveTemporary(const std::u16string& TempPath) override {
    unlink(OsPath(TempPath).c_str());
    RemovePendingTemporary(OsPath(TempPath).c_str());
  }

  bool FileExists(const std::u16string& Path) override {
    struct stat info;
    return lstat(OsPath(Path).c_str(), &info) == 0;
  }

 private:
  // A file is looked up from a handle of its folder, so that the system walks only its name, not
  // the whole path again, for each of the many files of one folder. Gives the handle and sets Name
  // to the name within it; without a handle, or for a folder, the current folder and the whole path.
  int InFolder(const std::u16string& Path, std::string& Name) {
    const size_t cut = Path.rfind(u'/') + 1;
    if (cut == 0 || cut == Path.size()) {
      Name = OsPath(Path);
      return AT_FDCWD;
    }
    const std::u16string_view folder(Path.data(), cut);
    if (folder != folder_) {
      folder_ = folder;
      folderHandle_.Reset(open(OsPath(folder_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (folderHandle_.Get() < 0) {
      Name = OsPath(Path);
      return AT_FDCWD;
    }
    Name = OsPath(std::u16string_view(Path).substr(cut));
    return folderHandle_.Get();
  }

  // The status of the file or folder at Path, following links. A file is read right after its
  // attributes are asked for: it is opened now, and its handle kept, so that it is looked up once.
  bool Look(const std::u16string& Path, struct stat& Info) {
    if (Path != openedPath_ && Open(Path) != 0) {
      // Not to be opened (no right to read, say): its status can still be had.
      std::string name;
      const int folder = InFolder(Path, name);
      return fstatat(folder, name.c_str(), &Info, 0) == 0;
    }
    Info = openedInfo_;
    return true;
  }

  // Opens the file or folder at Path and keeps its handle and status; 0, or the error.
  int Open(const std::u16string& Path) {
    Forget();
    std::string name;
    const int folder = InFolder(Path, name);
    const int fd = OpenToRead(folder, name);
    if (fd < 0) return errno;
    opened_.Reset(fd);
    if (fstat(fd, &openedInfo_) != 0) {
      const int error = errno;
      Forget();
      return error;
    }
    openedPath_ = Path;
    return 0;
  }

  // The kept handle no longer stands for what is at its path once the disk is changed.
  void Forget() {
    opened_.Reset(-1);
    openedPath_.clear();
  }

  // Non-blocking, so that a FIFO put in the file's place meanwhile cannot stop the run.
  static int OpenToRead(int Folder, const std::string& Name) {
    return openat(Folder, Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }

  std::u16string TempName() {
    const std::string name =
        ".tauscher-" + std::to_string(getpid()) + "-" + std::to_string(++tempCount_) + ".tmp";
    return std::u16string(name.begin(), name.end());
  }

  unsigned tempCount_ = 0;
  std::u16string folder_;
  TFileHandle folderHandle_{-1};
  // The entries of the folder whose files were found last, until its subfolders are asked for.
  std::u16string listedFolder_;
  std::vector<TFolderEntry> listedEntries_;
  // The file looked at last, open for the read that follows.
  TFileHandle opened_{-1};
  std::u16string openedPath_;
  struct stat openedInfo_ {};
};

}  // namespace

TDisk& OsRealDisk() {
  static TPosixDisk disk;
  return disk;
}
