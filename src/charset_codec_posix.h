// Text in a character set that iconv knows, to UTF-16 and back, without losing a byte: a byte that
// is no valid character becomes the lone surrogate U+DC00 + byte and turns back into that byte.
#pragma once

#include <string>
#include <string_view>

// Appends the decoded Bytes. A character set iconv does not know passes ASCII through and escapes
// every other byte.
void DecodeCharset(const char* Charset, std::string_view Bytes, std::u16string& Text);
// Appends the encoded Text; a character the set lacks becomes '?'.
void EncodeCharset(const char* Charset, std::u16string_view Text, std::string& Bytes);
