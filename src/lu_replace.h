// LuReplace: replace every occurrence of a pattern, left to right, without overlap.
#pragma once

#include <string>
#include <string_view>

// Returns Source with every occurrence of OldPattern replaced by NewPattern and sets Count to the
// number of replacements. With IgnoreCase, occurrences are found by comparing uppercase mappings;
// unreplaced text keeps its case. An empty OldPattern is never found. Never fails.
std::u16string ReplaceAll(std::u16string_view Source, std::u16string_view OldPattern,
                          std::u16string_view NewPattern, bool IgnoreCase, int& Count);
