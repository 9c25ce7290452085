#include "byte_probe.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform.h"
#include "utf8.h"

namespace {

// ASCII characters that only ASCII characters share an uppercase form with, so that comparing
// bytes with their ASCII case folded finds all that comparing uppercase forms finds. Empty when
// the mapping does not leave ASCII to plain a-z to A-Z.
std::array<bool, 128> FoldableAscii() {
  std::array<bool, 128> foldable{};
  const char16_t* const upper = OsUpperCaseTable();
  for (char16_t unit = 0; unit < 128; ++unit) {
    const bool lower = unit >= u'a' && unit <= u'z';
    if (upper[unit] != (lower ? unit - u'a' + u'A' : unit)) return {};
  }
  foldable.fill(true);
  for (uint32_t unit = 128; unit <= 0xFFFF; ++unit) {
    const char16_t mapped = upper[unit];
    if (mapped < 128) {
      foldable[mapped] = false;
      if (mapped >= u'A' && mapped <= u'Z') foldable[mapped - u'A' + u'a'] = false;
    }
  }
  return foldable;
}

bool Usable(char16_t Unit, bool IgnoreCase) {
  if (Unit == u'\r' || Unit == u'\n' || (Unit >= 0xD800 && Unit <= 0xDFFF)) return false;
  if (!IgnoreCase) return true;
  static const std::array<bool, 128> foldable = FoldableAscii();
  return Unit < 128 && foldable[Unit];
}

// Sixteen bytes are tested as one vector (a vector type of the compiler: it becomes vector
// instructions where the processor has them, and plain code elsewhere).
typedef unsigned char TBytes16 __attribute__((vector_size(16)));
constexpr size_t kBlock = sizeof(TBytes16);

// The places in the block at Bytes where an occurrence may start: its first byte there and its
// last byte Span bytes further on. A place is a lane of 0xFF; all lanes 0 when there is none.
TBytes16 Candidates(const unsigned char* Bytes, size_t Span, unsigned char First,
                    unsigned char FirstMask, unsigned char Last, unsigned char LastMask) {
  TBytes16 firsts, lasts;
  std::memcpy(&firsts, Bytes, sizeof firsts);
  std::memcpy(&lasts, Bytes + Span, sizeof lasts);
  return reinterpret_cast<TBytes16>(((firsts | FirstMask) == First) & ((lasts | LastMask) == Last));
}

bool AnyLane(const TBytes16& Lanes) {
  uint64_t halves[2];
  std::memcpy(halves, &Lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

TByteSearch::TByteSearch(std::string_view Key, bool FoldAscii) : want_(Key), mask_(Key.size(), 0) {
  // OR-ing 0x20 into an ASCII letter gives its lower case; only letters get the mask, so other
  // bytes compare exactly.
  for (size_t i = 0; i < want_.size() && FoldAscii; ++i) {
    const char lowered = static_cast<char>(want_[i] | 0x20);
    if (lowered >= 'a' && lowered <= 'z') {
      want_[i] = lowered;
      mask_[i] = 0x20;
    }
  }
}

bool TByteSearch::MatchesAt(const unsigned char* At) const {
  for (size_t i = 0; i < want_.size(); ++i)
    if ((At[i] | static_cast<unsigned char>(mask_[i])) != static_cast<unsigned char>(want_[i]))
      return false;
  return true;
}

// A block scan for the first and last byte of the key picks the places worth a full comparison.
size_t TByteSearch::Find(std::string_view Text, size_t From) const {
  const size_t length = want_.size();
  if (length == 0 || length > Text.size()) return NotFound;
  const auto* text = reinterpret_cast<const unsigned char*>(Text.data());
  const auto first = static_cast<unsigned char>(want_.front());
  const auto last = static_cast<unsigned char>(want_.back());
  const auto firstMask = static_cast<unsigned char>(mask_.front());
  const auto lastMask = static_cast<unsigned char>(mask_.back());
  const size_t span = length - 1, end = Text.size() - span;
  size_t at = From;
  for (; at + kBlock <= end; at += kBlock) {
    const unsigned char* block = text + at;
    const TBytes16 candidates = Candidates(block, span, first, firstMask, last, lastMask);
    if (!AnyLane(candidates)) continue;
    for (size_t i = 0; i < kBlock; ++i)
      if (candidates[i] != 0 && MatchesAt(block + i)) return at + i;
  }
  for (; at < end; ++at)
    if (MatchesAt(text + at)) return at;
  return NotFound;
}

std::string TByteProbe::ProbeOf(std::u16string_view Key, bool IgnoreCase) {
  size_t bestStart = 0, bestLength = 0;
  for (size_t start = 0; start < Key.size();) {
    size_t end = start;
    while (end < Key.size() && Usable(Key[end], IgnoreCase)) ++end;
    if (end - start > bestLength) bestStart = start, bestLength = end - start;
    start = end + 1;
  }
  std::string probe;
  EncodeUtf8(Key.substr(bestStart, bestLength), probe);
  return probe;
}

TByteProbe::TByteProbe(std::u16string_view Key, bool IgnoreCase)
    : search_(ProbeOf(Key, IgnoreCase), IgnoreCase) {}

bool TByteProbe::MayOccurIn(std::string_view Utf8) const {
  return search_.KeyLength() == 0 || search_.Find(Utf8, 0) != TByteSearch::NotFound;
}
