// LuReplace: replace every occurrence of a pattern, left to right, without overlap.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Returns Source with every occurrence of OldPattern replaced by NewPattern and sets Count to the
// number of replacements. With IgnoreCase, occurrences are found by comparing uppercase mappings;
// unreplaced text keeps its case. An empty OldPattern is never found. Never fails.
std::u16string ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                          std::u16string_view NewPattern, bool IgnoreCase, int& Count);
// The same into Result, which is overwritten and whose capacity is kept: a caller that replaces in
// many texts allocates once.
void ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                std::u16string_view NewPattern, bool IgnoreCase, int& Count,
                std::u16string& Result);

class TOccurrences;

// ReplaceAll over a text that comes in pieces, so that neither the text nor the result need ever be
// whole: the pieces of the result make what ReplaceAll gives for the whole text.
class TReplacer {
 public:
  TReplacer(std::u16string_view OldPattern, std::u16string_view NewPattern, bool IgnoreCase);
  ~TReplacer();
  TReplacer(const TReplacer&) = delete;
  TReplacer& operator=(const TReplacer&) = delete;

  // Takes the next piece of the text (Last: the final one) and appends to Out the result as far as
  // it is settled. The end of the text that could begin an occurrence with what follows is held
  // back until the next piece.
  void Replace(std::u16string_view Text, bool Last, std::u16string& Out);
  // Replacements made so far.
  size_t Count() const { return count_; }

 private:
  std::u16string old_, new_;
  std::unique_ptr<TOccurrences> occurrences_;
  std::u16string heldBack_;
  size_t count_ = 0;
};
