#include "special_chars.h"

#include <string>

#include "lu_replace.h"

namespace {

// Stands for a doubled caret between the first and the last pass; its blank keeps the second
// caret from starting a sequence in the passes in between.
constexpr std::u16string_view kProtectedCaret = u"^^ ";

std::u16string Replaced(std::u16string_view Text, std::u16string_view Old, std::u16string_view New,
                        bool IgnoreCase) {
  int count = 0;
  return ReplaceAll(Text, Old, New, IgnoreCase, count);
}

}  // namespace

std::u16string DecodeSpecialChars(std::u16string_view Text) {
  if (Text.find(u'^') == std::u16string_view::npos) return std::u16string(Text);
  std::u16string text = Replaced(Text, u"^^", kProtectedCaret, false);
  text = Replaced(text, u"^a", u"\r\n", true);
  text = Replaced(text, u"^b", u"\f", true);
  text = Replaced(text, u"^t", u"\t", true);
  // From the highest code down: the digits after a caret are read as the largest code they spell,
  // and a unit made by one pass can still take part in the passes of lower codes.
  for (int code = 255; code >= 1; --code) {
    std::u16string sequence = u"^";
    for (const char digit : std::to_string(code)) sequence += static_cast<char16_t>(digit);
    const char16_t unit = static_cast<char16_t>(code);
    text = Replaced(text, sequence, std::u16string_view(&unit, 1), false);
  }
  return Replaced(text, kProtectedCaret, u"^", false);
}
