// Path functions on POSIX. A '/' on the command line starts a switch, so users write folders with '\';
// both therefore separate folders here, and expanded paths come out in the native form with '/'.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "path_text_posix.h"
#include "platform.h"

namespace {

bool IsSeparator(char16_t C) { return C == u'/' || C == u'\\'; }

size_t AfterLastSeparator(std::u16string_view Path) {
  for (size_t I = Path.size(); I > 0; --I)
    if (IsSeparator(Path[I - 1])) return I;
  return 0;
}

// The current folder; empty when it cannot be found (it was removed), and paths then stay relative.
std::u16string CurrentFolder() {
  std::vector<char> Buffer(256);
  for (;;) {
    if (getcwd(Buffer.data(), Buffer.size()) != nullptr) return FromOsPath(Buffer.data());
    if (errno != ERANGE) return {};
    Buffer.resize(Buffer.size() * 2);
  }
}

}  // namespace

std::u16string ExpandFileName(std::u16string_view Path) {
  if (Path.empty()) return {};
  std::u16string Whole;
  if (!IsSeparator(Path.front())) {
    Whole = CurrentFolder();
    if (!Whole.empty()) Whole += u'/';
  }
  Whole += Path;
  const bool Absolute = IsSeparator(Whole.front());

  std::vector<std::u16string_view> Segments;
  const std::u16string_view All(Whole);
  size_t Start = 0;
  while (Start <= All.size()) {
    size_t End = Start;
    while (End < All.size() && !IsSeparator(All[End])) ++End;
    const std::u16string_view Segment = All.substr(Start, End - Start);
    if (Segment == u"..") {
      if (!Segments.empty() && Segments.back() != u"..")
        Segments.pop_back();
      else if (!Absolute)
        Segments.push_back(Segment);  // above a relative start: nothing to collapse against
    } else if (!Segment.empty() && Segment != u".") {
      Segments.push_back(Segment);
    }
    Start = End + 1;
  }

  std::u16string Result = Absolute ? u"/" : u"";
  for (size_t I = 0; I < Segments.size(); ++I) {
    if (I > 0) Result += u'/';
    Result += Segments[I];
  }
  // A folder written with a separator at its end keeps it, as on Windows.
  if (IsSeparator(Path.back()) && !Segments.empty()) Result += u'/';
  return Result;
}

std::u16string ExtractFilePath(std::u16string_view Path) {
  return std::u16string(Path.substr(0, AfterLastSeparator(Path)));
}

std::u16string ExtractFileName(std::u16string_view Path) {
  return std::u16string(Path.substr(AfterLastSeparator(Path)));
}

std::u16string ExtractFileDrive(std::u16string_view) { return {}; }

std::u16string IncludeTrailingPathDelimiter(std::u16string_view Path) {
  std::u16string Result(Path);
  if (Result.empty() || !IsSeparator(Result.back())) Result += u'/';
  return Result;
}

bool DirectoryExists(std::u16string_view Path) {
  struct stat Info;
  if (stat(OsPath(Path).c_str(), &Info) == 0) return S_ISDIR(Info.st_mode);
  // Only an answer that the folder is not there says no; any other failure (no permission to look)
  // leaves it standing, so the run reports the trouble instead.
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return false;
    default:
      return true;
  }
}
