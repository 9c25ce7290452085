// The locale's character set, for the POSIX layer only. The C/POSIX locale counts as UTF-8.
#pragma once

#include <string>
#include <string_view>

bool LocaleIsUtf8();
// Invalid input becomes U+FFFD.
std::u16string DecodeLocale(std::string_view Bytes);
// A character the character set lacks becomes '?'.
std::string EncodeLocale(std::u16string_view Text);
