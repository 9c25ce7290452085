// The run of one job: settings echo, decoding, the folder walk and the closing report.
#pragma once

#include <cstdint>
#include <string>

void Run();
void ShowSettings();
void WalkFolders(const std::u16string& Folder);
void ShowSummary();
// A counter with a point between groups of three digits: 1234567 gives "1.234.567".
std::u16string GroupThousands(int32_t N);
