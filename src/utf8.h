// UTF-8 <-> UTF-16. Bytes that are no valid UTF-8 can be carried through UTF-16 unchanged: each
// becomes a lone low surrogate U+DC80..U+DCFF, which valid UTF-8 never produces, and turns back
// into the same byte on encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends the decoded text to Out; false at the first invalid sequence (Out then holds a prefix).
bool DecodeUtf8Strict(std::string_view Bytes, std::u16string& Out);
// Appends the decoded text to Out, invalid bytes escaped as U+DC80 + byte.
void DecodeUtf8Escaped(std::string_view Bytes, std::u16string& Out);
// Appends the encoding of Text to Out. Escaped bytes become their byte again; any other lone
// surrogate becomes Replacement.
void EncodeUtf8(std::u16string_view Text, std::string& Out, char Replacement = '?');

// The same for texts taken in pieces, into space the caller provides.
bool IsValidUtf8(std::string_view Bytes);
// Out has room for Bytes.size() units, as no sequence gives more units than it has bytes. Returns
// the number of units written.
size_t DecodeUtf8Escaped(std::string_view Bytes, char16_t* Out);
// Where a piece of Bytes that should end at Limit (4 or more) ends instead, so that decoding the
// pieces one by one gives what decoding all of Bytes at once gives: before a sequence that Limit
// would cut. Never 0 for a Bytes that is not empty.
size_t Utf8PieceEnd(std::string_view Bytes, size_t Limit);
