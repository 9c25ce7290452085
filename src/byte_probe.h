// Searching the bytes of a UTF-8 text before, or instead of, decoding it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The leftmost occurrence of a key in bytes; with FoldAscii, ASCII letters compare without regard
// to case.
class TByteSearch {
 public:
  static constexpr size_t NotFound = static_cast<size_t>(-1);

  TByteSearch(std::string_view Key, bool FoldAscii);
  // The occurrence that starts at From or later, or NotFound. An empty key is never found.
  size_t Find(std::string_view Text, size_t From) const;
  size_t KeyLength() const { return want_.size(); }

 private:
  bool MatchesAt(const unsigned char* At) const;

  std::string want_;  // the key, letters in lower case where case is folded
  std::string mask_;  // 0x20 for a letter whose case is folded, else 0
};

// Tells a key that cannot occur in a text from the text's UTF-8 bytes. Uses the longest part of
// the key whose every occurrence in the decoded text stands in the bytes as that part's own
// encoding: no CR or LF (line ends change when a text is loaded), no surrogate (invalid bytes
// decode to lone surrogates), and ignoring case only ASCII characters whose uppercase form no
// other character has (U+0131 dotless i uppercases to I, U+017F long s to S).
class TByteProbe {
 public:
  TByteProbe(std::u16string_view Key, bool IgnoreCase);

  // False only when the key cannot occur, compared as the search compares, in the text that the
  // bytes decode to (invalid bytes escaped) with its line ends made CR LF.
  bool MayOccurIn(std::string_view Utf8) const;

 private:
  static std::string ProbeOf(std::u16string_view Key, bool IgnoreCase);

  TByteSearch search_;  // for an empty probe: no part of the key can tell
};
