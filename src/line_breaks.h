// Line ends made CR LF in a text that may come in pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// CR LF, a lone CR and a lone LF each become CR LF, and a text that does not end in a break gets
// one, as cutting a text into lines and joining them again does. A break parted between two
// pieces counts once. Units are UTF-16 code units, or bytes of UTF-8, in which a CR or LF byte is
// never part of another character.
template <typename TUnit>
class TBasicLineBreaks {
 public:
  using TView = std::basic_string_view<TUnit>;
  using TString = std::basic_string<TUnit>;

  // Writes the next piece of the text to Out, which has room for twice its length, with its breaks
  // made CR LF; returns the number of units written.
  size_t Normalize(TView Text, TUnit* Out);
  // Appends the next piece to Out.
  void Normalize(TView Text, TString& Out);
  // Appends the CR LF that a text not ending in a break lacks, and starts over.
  void Finish(TString& Out);
  // The same into Out, which has room for two units; returns the number of units written.
  size_t Finish(TUnit* Out);

 private:
  bool afterCr_ = false;  // a LF next is the second half of a CR LF already written
  bool open_ = false;     // the text so far is not empty and does not end in a break
};

using TLineBreaks = TBasicLineBreaks<char16_t>;
using TByteLineBreaks = TBasicLineBreaks<char>;

// Whether a text without a lone CR or LF stays so when a pattern in it is replaced: neither the
// pattern nor its replacement holds a CR or LF.
bool KeepsLineBreaks(std::u16string_view OldPattern, std::u16string_view NewPattern);
