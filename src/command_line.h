// Cutting a Windows command line into arguments, the program's own rules (not the C runtime's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's own path, as ParamStr(1) .. ParamStr(ParamCount) give them.
std::vector<std::u16string> CutCommandLine(std::u16string_view CommandLine);
