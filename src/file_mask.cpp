#include "file_mask.h"

#include <string>

#include "platform.h"

namespace {

std::u16string Upper(std::u16string_view Text) {
  std::u16string upper(Text);
  OsUpperCase(upper.data(), upper.size());
  return upper;
}

}  // namespace

bool MatchesMask(std::u16string_view Name, std::u16string_view Mask) {
  if (Mask == u"*.*") return true;
  const std::u16string name = Upper(Name), mask = Upper(Mask);
  size_t n = 0, m = 0;
  // Where the last '*' was met, and the name position it stands for so far; on a mismatch that
  // star takes one more character.
  size_t starMask = std::u16string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::u16string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}
