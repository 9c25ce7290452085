// The drive check on POSIX: the file system that holds the nearest folder of a path that is there.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "path_text_posix.h"
#include "platform.h"

namespace {

std::u16string WithoutTrailingSeparators(std::u16string Path) {
  while (Path.size() > 1 && (Path.back() == u'/' || Path.back() == u'\\')) Path.pop_back();
  return Path;
}

// The failures that only say this entry is not there (or cannot be looked into), so its parent
// answers for it.
bool MeansAbsent(int Error) {
  return Error == ENOENT || Error == ENOTDIR || Error == ENAMETOOLONG || Error == ELOOP ||
         Error == EACCES;
}

}  // namespace

std::u16string OsDriveRoot(std::u16string_view FullPath) {
  std::u16string Folder = WithoutTrailingSeparators(std::u16string(FullPath));
  for (;;) {
    if (Folder.empty()) Folder.assign(1, u'.');  // a relative path: the current folder holds it
    struct stat Info;
    if (stat(OsPath(Folder).c_str(), &Info) == 0) {
      if (S_ISDIR(Info.st_mode)) return Folder;
    } else if (!MeansAbsent(errno)) {
      return Folder;
    }
    if (Folder == u"/" || Folder == u".") return Folder;
    Folder = WithoutTrailingSeparators(ExtractFilePath(Folder));
  }
}

int64_t OsDriveSize(std::u16string_view Root) {
  struct statvfs Info;
  if (statvfs(OsPath(Root).c_str(), &Info) != 0) return -1;
  return static_cast<int64_t>(Info.f_blocks) * static_cast<int64_t>(Info.f_frsize);
}

std::u16string OsDriveName(std::u16string_view FullPath) { return OsDriveRoot(FullPath); }
