// TTextSearch: finds a key in a text of UTF-16 code units, compared unit by unit.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class TTextSearch {
 public:
  static constexpr size_t NotFound = static_cast<size_t>(-1);

  // Both views must outlive the search. An empty key is never found.
  TTextSearch(std::u16string_view Text, std::u16string_view Key);

  // Index of the leftmost occurrence of the key that starts at From or later; NotFound when there
  // is none. Linear in the text searched, whatever the text and the key.
  size_t Next(size_t From) {
    // An occurrence right at From, as dense text gives them, is taken without a call.
    if (From < FEnd && StartsAt(From)) return From;
    return NextAfter(From);
  }

 private:
  bool StartsAt(size_t At) const {
    const char16_t* text = FText.data() + At;
    for (size_t i = FKey.size(); i-- > 0;)
      if (text[i] != FKey[i]) return false;
    return true;
  }
  size_t NextAfter(size_t From);
  size_t NextCandidate(size_t From) const;
  size_t VerifiedLength(size_t At) const;
  size_t NextLinear(size_t From);

  std::u16string_view FText;
  std::u16string_view FKey;
  size_t FEnd;                  // one past the last index where the key could start
  size_t FWasted = 0;           // units compared for candidates that were no occurrence
  bool FLinear = false;         // switched to the search that never looks back
  std::vector<size_t> FBorder;  // for each key prefix, its longest proper border
};
