#include "command_line.h"

namespace {

constexpr char16_t kQuote = u'"';

bool IsBlank(char16_t c) { return c <= u' '; }

// Cuts the argument that begins at or after Pos and moves Pos behind it.
std::u16string NextArgument(std::u16string_view Line, size_t& Pos) {
  for (;;) {
    while (Pos < Line.size() && Line[Pos] >= 1 && Line[Pos] <= u' ') ++Pos;
    // A leading pair of quotes is dropped, so "" alone between blanks gives no argument.
    if (Pos + 1 < Line.size() && Line[Pos] == kQuote && Line[Pos + 1] == kQuote) {
      Pos += 2;
      continue;
    }
    break;
  }
  std::u16string Argument;
  bool Quoted = false;
  for (; Pos < Line.size(); ++Pos) {
    const char16_t c = Line[Pos];
    if (c == kQuote) {
      Quoted = !Quoted;
    } else if (!Quoted && IsBlank(c)) {
      break;
    } else {
      Argument += c;
    }
  }
  return Argument;
}

}  // namespace

std::vector<std::u16string> CutCommandLine(std::u16string_view CommandLine) {
  size_t Pos = 0;
  NextArgument(CommandLine, Pos);  // the program's own path
  std::vector<std::u16string> Arguments;
  for (;;) {
    std::u16string Argument = NextArgument(CommandLine, Pos);
    // An empty argument means the line has ended; nothing after it counts.
    if (Argument.empty()) break;
    Arguments.push_back(std::move(Argument));
  }
  return Arguments;
}
