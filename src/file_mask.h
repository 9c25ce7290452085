// File masks as the Windows directory search knows them, for systems whose search has none.
#pragma once

#include <string_view>

// '*' stands for any run of characters, '?' for exactly one, letters match without regard to case,
// and "*.*" matches every name, also one without a point.
bool MatchesMask(std::u16string_view Name, std::u16string_view Mask);
