#include "lu_replace.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

// The occurrences of a pattern in the source, compared as they are or by their uppercase forms.
// The uppercase form of the source is made one window at a time: a large text is never held twice,
// and the window being searched stays in the processor's cache.
class TOccurrences {
 public:
  TOccurrences(std::u16string_view Source, std::u16string_view Pattern, bool IgnoreCase)
      : FSource(Source), FKey(Pattern), FSearch(Source, FKey) {
    if (!IgnoreCase) return;
    UpperCaseInto(Pattern.data(), Pattern.size(), FKey.data());
    // Four key lengths at least, so that the overlap of windows stays a small part of each.
    FWindow.resize(std::min(Source.size(), std::max(kWindow, 4 * Pattern.size())));
    Fill(0);
  }
  // The search looks into FKey and FWindow where they are.
  TOccurrences(const TOccurrences&) = delete;
  TOccurrences& operator=(const TOccurrences&) = delete;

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
  std::u16string FWindow;
  size_t FStart = 0;
  size_t FLength = FSource.size();
  TTextSearch FSearch;
};

// Short pieces, as dense occurrences give them, are copied without a call into the library.
char16_t* Put(char16_t* Out, const char16_t* Units, size_t Length) {
  if (Length > 8) {
    std::memcpy(Out, Units, Length * sizeof(char16_t));
    return Out + Length;
  }
  for (size_t i = 0; i < Length; ++i) *Out++ = Units[i];
  return Out;
}

}  // namespace

std::u16string ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                          std::u16string_view NewPattern, bool IgnoreCase, int& Count) {
  Count = 0;
  if (OldPattern.empty() || OldPattern.size() > Source.size()) return std::u16string(Source);
  TOccurrences occurrences(Source, OldPattern, IgnoreCase);
  size_t found = occurrences.Next(0);
  if (found == TTextSearch::NotFound) return std::u16string(Source);

  // A longer replacement makes the result longer by a known amount per occurrence: counting them
  // first costs one more scan and spares growing a large result, with its copy, while it is built.
  size_t length = Source.size();
  if (NewPattern.size() > OldPattern.size()) {
    TOccurrences counted(Source, OldPattern, IgnoreCase);
    size_t number = 0;
    for (size_t at = found; at != TTextSearch::NotFound; at = counted.Next(at + OldPattern.size()))
      ++number;
    length += number * (NewPattern.size() - OldPattern.size());
  }
  std::u16string result(length, u'\0');
  char16_t* out = result.data();
  size_t done = 0;
  size_t count = 0;
  do {
    out = Put(out, Source.data() + done, found - done);
    out = Put(out, NewPattern.data(), NewPattern.size());
    done = found + OldPattern.size();
    ++count;
    found = occurrences.Next(done);
  } while (found != TTextSearch::NotFound);
  out = Put(out, Source.data() + done, Source.size() - done);
  result.resize(static_cast<size_t>(out - result.data()));
  // More than INT_MAX replacements (a text of over 4 GiB) must still read as "something replaced".
  Count = static_cast<int>(std::min<size_t>(count, INT_MAX));
  return result;
}
