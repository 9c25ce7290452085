// What the program's redirected standard output holds for a text, for end-to-end tests.
#pragma once

#include <string>
#include <string_view>

// Linux: UTF-8 (the tests run in a UTF-8 or the C locale). Windows: the ANSI code page, which is
// 1252 on the test machines; the texts compared use no characters outside Latin-1.
std::string OutputBytes(std::u16string_view Text);

// Whether a run's beeps can be counted (on Linux they are BEL bytes on standard error).
bool BeepsAreCounted();
