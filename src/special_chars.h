// The ^-sequences of the search and replacement strings.
#pragma once

#include <string>
#include <string_view>

// Turns ^A (CR LF), ^B (form feed), ^T (tab), ^1 to ^255 (that code unit) and ^^ (a caret) into
// what they stand for; any other caret stays as written. Never fails.
std::u16string DecodeSpecialChars(std::u16string_view Text);
