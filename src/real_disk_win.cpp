// The file system on Windows. Every path goes to the system in its \\?\ form, so that paths
// longer than 260 characters work.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "disk.h"
#include "platform.h"

namespace {

std::wstring LongPath(std::u16string_view Path) {
  std::wstring path(Path.begin(), Path.end());
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  return path;
}

// Reinterprets the wide characters as UTF-16 units, as wchar_t is 16 bits on Windows; Length
// counts characters and needs no terminator.
std::u16string FromWide(const wchar_t* Text, size_t Length) {
  return std::u16string(reinterpret_cast<const char16_t*>(Text), Length);
}

std::u16string FromWide(const wchar_t* Text) { return FromWide(Text, wcslen(Text)); }

// The default Error is read at the call, so a caller that makes other system calls first must pass
// the code it saved.
[[noreturn]] void Fail(std::u16string_view What, const std::u16string& Path,
                       DWORD Error = GetLastError()) {
  throw EFileError(std::u16string(What) + u" \"" + Path + u"\": " +
                   OsErrorMessage(static_cast<int>(Error)));
}

// Owns one handle and closes it on destruction unless it is INVALID_HANDLE_VALUE, so a failed
// CreateFileW result can be wrapped unchecked; it cannot be copied, so the handle is closed once.
class THandle {
 public:
  explicit THandle(HANDLE Handle) : handle_(Handle) {}
  ~THandle() {
    if (Valid()) CloseHandle(handle_);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Lets a metadata handle coexist with other readers, writers and deleters of the same file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle for the file's or folder's metadata only; it follows links and takes no share.
HANDLE OpenForMetadata(const std::u16string& Path, DWORD Access) {
  return CreateFileW(LongPath(Path).c_str(), Access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The writer needs this because its WriteFile calls write at the current pointer.
bool Seek(HANDLE File, uint64_t Position) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(Position);
  return SetFilePointerEx(File, position, nullptr, FILE_BEGIN) != 0;
}

// size_ is the length seen at opening and must be set through SetSize before reading, since every
// read stops at it.
class TWinReader : public TFileReader {
 public:
  TWinReader(HANDLE File, std::u16string Path) : file_(File), path_(std::move(Path)) {}

  void SetSize(uint64_t Size) { size_ = Size; }
  uint64_t Size() const override { return size_; }

  // Each call gives its offset in an OVERLAPPED instead of using the file pointer, and pieces are
  // capped at 1 GiB to fit a DWORD. Example: with size_ 10, Offset 8 and Size 5, one piece of 2 is
  // read and 2 is returned; an Offset at or past size_ returns 0.
  size_t ReadAt(uint64_t Offset, char* Bytes, size_t Size) override {
    size_t got = 0;
    while (got < Size && Offset + got < size_) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(Offset + got);
      at.OffsetHigh = static_cast<DWORD>((Offset + got) >> 32);
      const auto piece = static_cast<DWORD>(std::min<uint64_t>(
          {Size - got, size_ - Offset - got, uint64_t{1} << 30}));
      DWORD done = 0;
      if (!::ReadFile(file_.Get(), Bytes + got, piece, &done, &at) &&
          GetLastError() != ERROR_HANDLE_EOF)
        Fail(u"Lesen von", path_);
      // A file that shrank since opening yields nothing more, and the short count is returned
      // instead of looping.
      if (done == 0) break;
      got += done;
    }
    return got;
  }

 private:
  THandle file_;
  std::u16string path_;
  uint64_t size_ = 0;
};

// size_ is the file's current end, including any reservation, and written_ counts the bytes
// written from offset 0.
class TWinWriter : public TFileWriter {
 public:
  TWinWriter(HANDLE File, std::u16string Path, uint64_t Size)
      : file_(File), path_(std::move(Path)), size_(Size) {}

  void Reserve(uint64_t Size) override {
    if (Size <= size_) return;
    // Extending the end allocates the space; the content itself is not touched.
    if (!Seek(file_.Get(), Size) || !SetEndOfFile(file_.Get())) {
      // Saved before the undo calls overwrite it; the undo puts the end back at the old size_.
      const DWORD error = GetLastError();
      if (Seek(file_.Get(), size_)) SetEndOfFile(file_.Get());
      Fail(u"Kein Platz für", path_, error);
    }
    size_ = Size;
    // The extension left the pointer at the new end, and writing must start at offset 0.
    if (!Seek(file_.Get(), 0)) Fail(u"Schreiben von", path_);
  }

  // Goes in pieces of at most 1 GiB because WriteFile takes a DWORD count, and continues after
  // partial writes.
  void Write(std::string_view Bytes) override {
    while (!Bytes.empty()) {
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(Bytes.size(), 1u << 30));
      DWORD done = 0;
      if (!WriteFile(file_.Get(), Bytes.data(), piece, &done, nullptr))
        Fail(u"Schreiben von", path_);
      // A successful call that writes nothing would loop forever, so it is reported as a full
      // disk.
      if (done == 0) Fail(u"Schreiben von", path_, ERROR_DISK_FULL);
      written_ += done;
      Bytes.remove_prefix(done);
    }
  }

  // Cuts off whatever lies beyond the bytes written: an old 100-byte file rewritten in place with
  // 60 ends at 60. It then flushes the system buffers.
  void Commit() override {
    if (size_ > written_ && (!Seek(file_.Get(), written_) || !SetEndOfFile(file_.Get())))
      Fail(u"Kürzen von", path_);
    if (!FlushFileBuffers(file_.Get())) Fail(u"Schreiben von", path_);
  }

 private:
  THandle file_;
  std::u16string path_;
  uint64_t size_;
  uint64_t written_ = 0;
};

// Calls Take(data) for every entry that Pattern finds; false when the folder cannot be searched.
template <typename Taker>
bool Search(const std::u16string& Pattern, Taker Take) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW(LongPath(Pattern).c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // No match counts as a successful empty search; any other failure, such as a missing folder,
  // gives false.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  // Closes the find handle on every exit, including when Take throws.
  const std::unique_ptr<void, decltype(&FindClose)> search(find, FindClose);
  do {
    const std::wstring_view name = data.cFileName;
    if (name != L"." && name != L"..") Take(data);
  } while (FindNextFileW(find, &data));
  return true;
}

// Expects a path already in long form; a path whose attributes cannot be read counts as missing.
bool Exists(const std::wstring& Path) {
  return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Attribute bits that SetFileAttributes accepts.
constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// The ones that keep a file from being replaced or rewritten.
constexpr DWORD kBlocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class TWinDisk : public TDisk {
 public:
  // Folder must end in a delimiter, since Mask is appended directly. Names is cleared even when
  // the search fails and receives only entries that are not folders.
  bool FindFiles(const std::u16string& Folder, const std::u16string& Mask,
                 std::vector<std::u16string>& Names) override {
    Names.clear();
    return Search(Folder + Mask, [&](const WIN32_FIND_DATAW& Data) {
      if (!(Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        Names.push_back(FromWide(Data.cFileName));
    });
  }

  bool ListFolder(const std::u16string& Folder, std::vector<TFolderEntry>& Entries) override {
    Entries.clear();
    return Search(Folder + u"*", [&](const WIN32_FIND_DATAW& Data) {
      Entries.push_back(
          {FromWide(Data.cFileName), (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    });
  }

  // Volume serial plus the 64-bit index built from its high and low halves identify the same file
  // or folder behind different paths and links.
  bool GetFileId(const std::u16string& Path, TFileId& Id) override {
    THandle file(OpenForMetadata(Path, FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return false;
    Id = {info.dwVolumeSerialNumber,
          static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return true;
  }

  // Through a handle, so that for a link the target's attributes are read and set.
  bool GetAttributes(const std::u16string& Path, uint32_t& Attributes) override {
    THandle file(OpenForMetadata(Path, FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return false;
    Attributes = info.dwFileAttributes;
    return true;
  }

  // Clears only the read-only, hidden and system bits and keeps the others. It returns false when
  // none of them was set or when setting fails.
  bool LiftAttributes(const std::u16string& Path, uint32_t Attributes) override {
    if (!(Attributes & kBlocking)) return false;
    return Set(Path, Attributes & ~kBlocking);
  }

  void SetAttributes(const std::u16string& Path, uint32_t Attributes) override {
    Set(Path, Attributes);
  }

  // Others may read the file meanwhile, not write it.
  std::unique_ptr<TFileReader> OpenFile(const std::u16string& Path) override {
    HANDLE file = CreateFileW(LongPath(Path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(u"Öffnen von", Path);
    // From here the reader owns the handle, so the failures below close it.
    auto reader = std::make_unique<TWinReader>(file, Path);
    LARGE_INTEGER size;
    // Only disk files pass, so a pipe or device opened by name fails here.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
      Fail(u"Lesen von", Path);
    reader->SetSize(static_cast<uint64_t>(size.QuadPart));
    return reader;
  }

  TSaveTarget GetSaveTarget(const std::u16string& Path) override {
    THandle file(OpenForMetadata(Path, FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) Fail(u"Prüfen von", Path);
    TSaveTarget target;
    // Later saving steps then work on the file behind a link, not on the link.
    target.Path = FinalPath(file.Get(), Path);
    target.SharedLinks = info.nNumberOfLinks > 1;
    target.Size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    return target;
  }

  std::unique_ptr<TFileWriter> CreateTemporary(const TSaveTarget& Target,
                                               std::u16string& TempPath) override {
    // The folder keeps its trailing backslash; without one, rfind gives npos, which wraps to 0,
    // and the folder is empty.
    const std::u16string folder = Target.Path.substr(0, Target.Path.rfind(u'\\') + 1);
    for (;;) {
      TempPath = folder + TempName();
      // CREATE_NEW never overwrites. A taken name retries with the next counter, access denied
      // returns null, and other errors throw.
      const HANDLE file = CreateFileW(LongPath(TempPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) return std::make_unique<TWinWriter>(file, TempPath, 0);
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      if (error == ERROR_ACCESS_DENIED) return nullptr;
      Fail(u"Anlegen von", TempPath, error);
    }
  }

  std::unique_ptr<TFileWriter> OpenInPlace(const TSaveTarget& Target) override {
    // Share 0 keeps others out during the rewrite. The writer starts at the current size, so
    // Reserve only grows past it and Commit trims the rest.
    const HANDLE file = CreateFileW(LongPath(Target.Path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(u"Öffnen von", Target.Path);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
      const DWORD error = GetLastError();
      // No writer owns the handle yet, so it is closed by hand.
      CloseHandle(file);
      Fail(u"Prüfen von", Target.Path, error);
    }
    return std::make_unique<TWinWriter>(file, Target.Path, static_cast<uint64_t>(size.QuadPart));
  }

  void PutInPlace(const std::u16string& TempPath, const TSaveTarget& Target) override {
    // The backup swaps the last four characters of the temporary name, the ".tmp" that TempName
    // adds, for ".bak": "~tauscher-42-1.tmp" gives "~tauscher-42-1.bak".
    const std::wstring target = LongPath(Target.Path), temp = LongPath(TempPath);
    // The old file is put aside under a name of our own, beside the temporary one, so that no
    // name but ours ever shows in the folder.
    const std::wstring backup = temp.substr(0, temp.size() - 4) + L".bak";
    // ReplaceFileW keeps what belongs to the file rather than to its content: its security, its
    // creation time, its other streams.
    if (ReplaceFileW(target.c_str(), temp.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr)) {
      DeleteFileW(backup.c_str());
      return;
    }
    // This error, not the move's, is the one reported at the end.
    const DWORD error = GetLastError();
    // Where it cannot, a plain move still replaces the content in one step.
    if (MoveFileExW(temp.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DeleteFileW(backup.c_str());
      return;
    }
    // The old file went aside but the new one could not follow: the old one comes back.
    if (!Exists(target) && Exists(backup))
      MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    Fail(u"Ersetzen von", Target.Path, error);
  }

  void RemoveTemporary(const std::u16string& TempPath) override {
    DeleteFileW(LongPath(TempPath).c_str());
  }

  bool FileExists(const std::u16string& Path) override { return Exists(LongPath(Path)); }

 private:
  static bool Set(const std::u16string& Path, uint32_t Attributes) {
    THandle file(OpenForMetadata(Path, FILE_WRITE_ATTRIBUTES));
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    // An all-zero FileAttributes leaves the attributes unchanged, so FILE_ATTRIBUTE_NORMAL is sent
    // when no settable bit remains; lifting a file that is only read-only therefore sends NORMAL.
    info.FileAttributes = Attributes & kSettable ? Attributes & kSettable : FILE_ATTRIBUTE_NORMAL;
    return file.Valid() &&
           SetFileInformationByHandle(file.Get(), FileBasicInfo, &info, sizeof info) != 0;
  }

  // The path of the file itself behind any link; Path when the system cannot tell it.
  static std::u16string FinalPath(HANDLE File, const std::u16string& Path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetFinalPathNameByHandleW(File, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (length == 0) return Path;
      // On success the call returns the length without the terminator. When the buffer is too
      // small it returns the size needed with the terminator, so a smaller length means done and
      // anything else means grow and retry.
      if (length < buffer.size()) return FromWide(buffer.data(), length);
      buffer.resize(length);
    }
  }

  // The process id separates parallel runs and the counter separates names within one: the third
  // name in process 42 is "~tauscher-42-3.tmp".
  std::u16string TempName() {
    const std::wstring name = L"~tauscher-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++tempCount_) + L".tmp";
    return FromWide(name.c_str(), name.size());
  }

  unsigned tempCount_ = 0;
};

}  // namespace

// One disk object for the whole program, created on first call, so its temporary-name counter
// keeps counting across calls.
TDisk& OsRealDisk() {
  static TWinDisk disk;
  return disk;
}
