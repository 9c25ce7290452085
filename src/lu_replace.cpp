#include "lu_replace.h"

#include <algorithm>
#include <climits>

#include "platform.h"
#include "text_search.h"

namespace {

// Whether the table leaves ASCII as ASCII and moves only a-z, so that runs of ASCII text can be
// uppercased by arithmetic, which the compiler turns into vector instructions.
bool MapsAsciiPlainly(const char16_t* Table) {
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    const bool lower = unit >= u'a' && unit <= u'z';
    if (Table[unit] != (lower ? unit - u'a' + u'A' : unit)) return false;
  }
  return true;
}

void UpperCaseInto(const char16_t* Source, size_t Length, char16_t* Target) {
  constexpr size_t kRun = 32;
  static const char16_t* const table = OsUpperCaseTable();
  static const bool asciiPlain = MapsAsciiPlainly(table);
  size_t at = 0;
  if (asciiPlain) {
    for (; at + kRun <= Length; at += kRun) {
      const char16_t* run = Source + at;
      char16_t* out = Target + at;
      char16_t seen = 0;
      for (size_t i = 0; i < kRun; ++i) seen = static_cast<char16_t>(seen | run[i]);
      if (seen < 0x80) {
        for (size_t i = 0; i < kRun; ++i) {
          const bool lower = static_cast<char16_t>(run[i] - u'a') < 26;
          out[i] = static_cast<char16_t>(run[i] - (lower ? 32 : 0));
        }
      } else {
        for (size_t i = 0; i < kRun; ++i) out[i] = table[run[i]];
      }
    }
  }
  for (; at < Length; ++at) Target[at] = table[Source[at]];
}

}  // namespace

// The occurrences of a pattern in a source, compared as they are or by their uppercase forms.
// The uppercase form of the source is made one window at a time: a large text is never held twice,
// and the window being searched stays in the processor's cache.
class TOccurrences {
 public:
  TOccurrences(std::u16string_view Pattern, bool IgnoreCase)
      : FKey(Pattern), FIgnoreCase(IgnoreCase), FSearch({}, {}) {
    if (IgnoreCase) UpperCaseInto(Pattern.data(), Pattern.size(), FKey.data());
  }
  // The search looks into FKey and FWindow where they are.
  TOccurrences(const TOccurrences&) = delete;
  TOccurrences& operator=(const TOccurrences&) = delete;

  // Starts on a source, which must outlive the search; the window keeps its memory.
  void Search(std::u16string_view Source) {
    FSource = Source;
    FStart = 0;
    FLength = Source.size();
    if (!FIgnoreCase) {
      FSearch = TTextSearch(Source, FKey);
      return;
    }
    // Four key lengths at least, so that the overlap of windows stays a small part of each.
    const size_t window = std::min(Source.size(), std::max(kWindow, 4 * FKey.size()));
    if (FWindow.size() < window) FWindow.resize(window);
    Fill(0);
  }

  // The leftmost occurrence that starts at From or later, or TTextSearch::NotFound.
  size_t Next(size_t From) {
    if (From < FStart) Fill(From);
    for (;;) {
      const size_t found = FSearch.Next(From - FStart);
      if (found != TTextSearch::NotFound) return FStart + found;
      // Every start up to the last one that leaves the key room in the window has been tried.
      const size_t windowEnd = FStart + FLength;
      if (windowEnd >= FSource.size() || From + FKey.size() > FSource.size())
        return TTextSearch::NotFound;
      From = std::max(From, windowEnd + 1 - FKey.size());
      Fill(From);
    }
  }

 private:
  static constexpr size_t kWindow = 32768;

  // Only ignoring case: otherwise the one window is the whole source.
  void Fill(size_t From) {
    FStart = From;
    FLength = std::min(FWindow.size(), FSource.size() - From);
    UpperCaseInto(FSource.data() + From, FLength, FWindow.data());
    FSearch = TTextSearch(std::u16string_view(FWindow.data(), FLength), FKey);
  }

  std::u16string_view FSource;
  std::u16string FKey;
  bool FIgnoreCase;
  std::u16string FWindow;
  size_t FStart = 0;
  size_t FLength = 0;
  TTextSearch FSearch;
};

TReplacer::TReplacer(std::u16string_view OldPattern, std::u16string_view NewPattern,
                     bool IgnoreCase)
    : old_(OldPattern),
      new_(NewPattern),
      occurrences_(std::make_unique<TOccurrences>(OldPattern, IgnoreCase)) {}

TReplacer::~TReplacer() = default;

void TReplacer::Replace(std::u16string_view Text, bool Last, std::u16string& Out) {
  const bool joined = !heldBack_.empty();
  if (joined) heldBack_.append(Text);
  const std::u16string_view text = joined ? std::u16string_view(heldBack_) : Text;
  size_t done = 0;
  if (!old_.empty() && text.size() >= old_.size()) {
    occurrences_->Search(text);
    for (size_t found = occurrences_->Next(0); found != TTextSearch::NotFound;
         found = occurrences_->Next(done)) {
      // Dense occurrences leave nothing between them.
      if (found > done) Out.append(text.substr(done, found - done));
      Out.append(new_);
      done = found + old_.size();
      ++count_;
    }
  }
  // Every start that leaves the pattern room in the text has been tried; the rest waits for more.
  size_t settled = text.size();
  if (!Last && !old_.empty())
    settled = std::max(done, text.size() - std::min(text.size(), old_.size() - 1));
  Out.append(text.substr(done, settled - done));
  if (joined)
    heldBack_.erase(0, settled);
  else
    heldBack_.assign(text.substr(settled));
}

void ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                std::u16string_view NewPattern, bool IgnoreCase, int& Count,
                std::u16string& Result) {
  Count = 0;
  Result.clear();
  // A longer replacement makes the result longer by a known amount per occurrence: counting them
  // first costs one more scan and spares growing a large result, with its copy, while it is built.
  size_t length = Source.size();
  if (!OldPattern.empty() && OldPattern.size() <= Source.size() &&
      NewPattern.size() > OldPattern.size()) {
    TOccurrences counted(OldPattern, IgnoreCase);
    counted.Search(Source);
    size_t number = 0;
    for (size_t at = counted.Next(0); at != TTextSearch::NotFound;
         at = counted.Next(at + OldPattern.size()))
      ++number;
    if (number == 0) {
      Result.assign(Source);
      return;
    }
    length += number * (NewPattern.size() - OldPattern.size());
  }
  Result.reserve(length);
  TReplacer replacer(OldPattern, NewPattern, IgnoreCase);
  replacer.Replace(Source, true, Result);
  // More than INT_MAX replacements (a text of over 4 GiB) must still read as "something replaced".
  Count = static_cast<int>(std::min<size_t>(replacer.Count(), INT_MAX));
}

std::u16string ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                          std::u16string_view NewPattern, bool IgnoreCase, int& Count) {
  std::u16string result;
  ReplaceAll(Source, OldPattern, NewPattern, IgnoreCase, Count, result);
  return result;
}
