#include "text_search.h"

#include <algorithm>

namespace {

// Units looked at one by one before a block scan, so that dense occurrences cost no block work.
constexpr size_t kLookAhead = 4;
// Units tested together: a fixed count lets the compiler scan a block with vector instructions.
constexpr size_t kBlock = 32;
// Beyond this many units compared in vain per unit scanned (plus a small start allowance) the
// key is too self-similar for the quick test, and the search switches to one that never looks
// back.
constexpr size_t kWastePerUnit = 4;
constexpr size_t kWasteAllowance = 4096;

}  // namespace

TTextSearch::TTextSearch(std::u16string_view Text, std::u16string_view Key)
    : FText(Text),
      FKey(Key),
      FEnd(Key.empty() || Key.size() > Text.size() ? 0 : Text.size() - Key.size() + 1) {}

size_t TTextSearch::NextAfter(size_t From) {
  const size_t keyLength = FKey.size();
  if (From >= FEnd) return NotFound;
  size_t at = From;
  while (!FLinear) {
    at = NextCandidate(at);
    if (at == NotFound) return NotFound;
    const size_t verified = VerifiedLength(at);
    if (verified == keyLength) return at;
    FWasted += verified;
    ++at;
    if (FWasted > kWastePerUnit * at + kWasteAllowance) FLinear = true;
  }
  return NextLinear(at);
}

// The next start at or after From whose first and last unit match those of the key.
size_t TTextSearch::NextCandidate(size_t From) const {
  const char16_t* text = FText.data();
  const size_t span = FKey.size() - 1;
  const size_t end = FEnd;
  const char16_t first = FKey.front();
  const char16_t last = FKey.back();
  size_t at = From;
  for (const size_t stop = std::min(end, at + kLookAhead); at < stop; ++at)
    if (text[at] == first && text[at + span] == last) return at;
  for (; at + kBlock <= end; at += kBlock) {
    const char16_t* block = text + at;
    char16_t hit = 0;
    for (size_t i = 0; i < kBlock; ++i)
      hit = static_cast<char16_t>(hit | ((block[i] == first) & (block[i + span] == last)));
    if (hit != 0) break;
  }
  for (; at < end; ++at)
    if (text[at] == first && text[at + span] == last) return at;
  return NotFound;
}

// How many units from At on agree with the key; the last unit is known to agree already.
size_t TTextSearch::VerifiedLength(size_t At) const {
  const char16_t* text = FText.data() + At;
  const size_t keyLength = FKey.size();
  size_t i = 1;
  while (i + 1 < keyLength && text[i] == FKey[i]) ++i;
  return i + 1 >= keyLength ? keyLength : i;
}

// Knuth-Morris-Pratt: every text unit is looked at a bounded number of times.
size_t TTextSearch::NextLinear(size_t From) {
  const size_t keyLength = FKey.size();
  if (FBorder.empty()) {
    FBorder.assign(keyLength, 0);
    for (size_t i = 1, border = 0; i < keyLength; ++i) {
      while (border > 0 && FKey[i] != FKey[border]) border = FBorder[border - 1];
      if (FKey[i] == FKey[border]) ++border;
      FBorder[i] = border;
    }
  }
  size_t matched = 0;
  for (size_t at = From; at < FText.size(); ++at) {
    while (matched > 0 && FText[at] != FKey[matched]) matched = FBorder[matched - 1];
    if (FText[at] == FKey[matched]) ++matched;
    if (matched == keyLength) return at + 1 - keyLength;
  }
  return NotFound;
}
