/*
 * Joins command-line arguments into one string with '|' between them, cuts such a string back into
 * arguments, and sorts the pieces into file names and switches. An empty text or argument list
 * stands for the process's own arguments. TParamClass splits every argument at each parameter
 * character, so one argument can carry a file name and several switches.
 */
#include "lu_parameter.h"

#include "platform.h"

namespace {

constexpr char16_t kSeparator = u'|';

// Every unit up to the space, control characters included, counts as blank.
bool IsBlank(char16_t C) { return C <= u' '; }

// Index counts from 1; 0, a negative index or one past the end gives an empty string.
std::u16string ItemAt(const TArgumentList& List, int32_t Index) {
  if (Index < 1 || static_cast<size_t>(Index) > List.size()) return {};
  return List[static_cast<size_t>(Index) - 1];
}

}  // namespace

std::u16string Trim(std::u16string_view S) {
  size_t First = 0, Last = S.size();
  while (First < Last && IsBlank(S[First])) ++First;
  while (Last > First && IsBlank(S[Last - 1])) --Last;
  return std::u16string(S.substr(First, Last - First));
}

std::u16string JoinArguments(const TArgumentList& Arguments) {
  std::u16string Result;
  for (size_t I = 0; I < Arguments.size(); ++I) {
    const std::u16string Argument = Trim(Arguments[I]);
    if (Argument.empty()) continue;
    Result += Argument;
    // Decided by the position on the command line, so a blank last argument leaves a "|" behind.
    if (I + 1 < Arguments.size()) Result += kSeparator;
  }
  return Result;
}

std::u16string JoinCommandLine(std::u16string_view Text) {
  if (!Text.empty()) return std::u16string(Text);
  return JoinArguments(OsProcessArguments());
}

TArgumentList CutJoinedText(std::u16string_view Text) {
  TArgumentList Pieces;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find(kSeparator, Start);
    if (End == std::u16string_view::npos) End = Text.size();
    // Empty pieces are dropped, so "a||b|" cuts to {"a", "b"}.
    if (End > Start) Pieces.emplace_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Pieces;
}

TArgumentList SplitArguments(std::u16string_view Text) {
  if (!Text.empty()) return CutJoinedText(Text);
  return CutJoinedText(JoinCommandLine(u""));
}

TCharSet::TCharSet(std::initializer_list<char16_t> Members) {
  // Only members below 256 are recorded in the bits.
  for (const char16_t C : Members)
    if (C < 256) FBits.set(C);
}

TParamClass::TParamClass(const TArgumentList& Parameters, const TCharSet& Parameterzeichen,
                         bool ParameterInGbS) {
  if (Parameters.empty())
    ParseArguments(SplitArguments(u""), Parameterzeichen, ParameterInGbS);
  else
    ParseArguments(Parameters, Parameterzeichen, ParameterInGbS);
}

std::u16string TParamClass::Dateien(int32_t Index) const { return ItemAt(FDateien, Index); }

std::u16string TParamClass::Parameter(int32_t Index) const { return ItemAt(FParameter, Index); }

void TParamClass::ParseArguments(const TArgumentList& Arguments, const TCharSet& Parameterzeichen,
                                 bool ParameterInGbS) {
  for (const std::u16string& Argument : Arguments) {
    std::u16string Token;
    bool IsSwitch = false;
    const auto AddToken = [&] {
      std::u16string Piece = Trim(Token);
      Token.clear();
      if (Piece.empty()) return;
      if (!IsSwitch) {
        FDateien.push_back(std::move(Piece));
        return;
      }
      // With ParameterInGbS the unit after the parameter character is upper-cased, so "/g" is
      // stored as "/G"; a lone "/" stays as it is.
      if (ParameterInGbS && Piece.size() >= 2) {
        char16_t Letter = Piece[1];
        OsUpperCase(&Letter, 1);
        Piece[1] = Letter;
      }
      FParameter.push_back(std::move(Piece));
    };
    for (const char16_t C : Argument) {
      // Each parameter character ends the token before it and starts a switch token. With '/' in
      // the set, "x.txt/G/v" yields the file "x.txt" and the switches "/G" and "/v".
      if (Parameterzeichen.Contains(C)) {
        AddToken();
        IsSwitch = true;
      }
      Token += C;
    }
    // Adds the argument's last token. IsSwitch starts false for each argument, so its first token
    // is a file name unless it begins with a parameter character.
    AddToken();
  }
}
