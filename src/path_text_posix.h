// Paths cross to the system as UTF-8. Bytes that are no UTF-8 come back escaped (utf8.h) and go out
// again as the same bytes, so any name the system gives can be used again.
#pragma once

#include <string>
#include <string_view>

std::string OsPath(std::u16string_view Path);
std::u16string FromOsPath(std::string_view Bytes);
