#include "line_breaks.h"

#include <cstdint>
#include <cstring>

namespace {

// A block of 16 bytes is tested as one vector (a vector type of the compiler: it becomes vector
// instructions where the processor has them, and plain code elsewhere).
constexpr size_t kBlockBytes = 16;

template <typename TUnit>
bool HasBreak(const TUnit* Units) {
  typedef TUnit TVector __attribute__((vector_size(kBlockBytes)));
  TVector units;
  std::memcpy(&units, Units, sizeof units);
  const auto found = (units == TUnit('\r')) | (units == TUnit('\n'));
  uint64_t halves[2];
  std::memcpy(halves, &found, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

template <typename TUnit>
size_t TBasicLineBreaks<TUnit>::Normalize(TView Text, TUnit* Out) {
  constexpr size_t kBlock = kBlockBytes / sizeof(TUnit);
  constexpr TUnit kCr = '\r', kLf = '\n';
  const TUnit* text = Text.data();
  const size_t size = Text.size();
  TUnit* out = Out;
  size_t i = 0;
  while (i < size) {
    // Blocks without a break, by far the most, are passed over whole, the rest unit by unit.
    size_t run = i;
    while (run + kBlock <= size && !HasBreak(text + run)) run += kBlock;
    while (run < size && text[run] != kCr && text[run] != kLf) ++run;
    if (run > i) {
      std::memcpy(out, text + i, (run - i) * sizeof(TUnit));
      out += run - i;
      afterCr_ = false;
    }
    if (run == size) break;
    if (text[run] == kCr || !afterCr_) {
      *out++ = kCr;
      *out++ = kLf;
    }
    afterCr_ = text[run] == kCr;
    i = run + 1;
  }
  if (size > 0) open_ = Text.back() != kCr && Text.back() != kLf;
  return static_cast<size_t>(out - Out);
}

template <typename TUnit>
void TBasicLineBreaks<TUnit>::Normalize(TView Text, TString& Out) {
  const size_t start = Out.size();
  Out.resize(start + 2 * Text.size());
  Out.resize(start + Normalize(Text, Out.data() + start));
}

template <typename TUnit>
size_t TBasicLineBreaks<TUnit>::Finish(TUnit* Out) {
  const bool open = open_;
  afterCr_ = open_ = false;
  if (!open) return 0;
  Out[0] = '\r';
  Out[1] = '\n';
  return 2;
}

template <typename TUnit>
void TBasicLineBreaks<TUnit>::Finish(TString& Out) {
  TUnit end[2];
  Out.append(end, Finish(end));
}

template class TBasicLineBreaks<char16_t>;
template class TBasicLineBreaks<char>;

bool KeepsLineBreaks(std::u16string_view OldPattern, std::u16string_view NewPattern) {
  return OldPattern.find_first_of(u"\r\n") == std::u16string_view::npos &&
         NewPattern.find_first_of(u"\r\n") == std::u16string_view::npos;
}
