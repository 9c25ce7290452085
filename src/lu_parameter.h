// LuParameter: the process arguments as one "|"-separated text, that text as an argument list, and
// the argument list sorted into file arguments and switches.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using TArgumentList = std::vector<std::u16string>;

// S without its leading and trailing characters of code 0 to 32.
std::u16string Trim(std::u16string_view S);

// The non-blank arguments, each trimmed, with "|" after every one that is not the last argument.
std::u16string JoinArguments(const TArgumentList& Arguments);
// Text itself when it is not empty; otherwise the process arguments joined.
std::u16string JoinCommandLine(std::u16string_view Text);

// The runs of characters other than "|", untrimmed; an empty text gives an empty list.
TArgumentList CutJoinedText(std::u16string_view Text);
// Text cut at every "|"; an empty text stands for the process arguments.
TArgumentList SplitArguments(std::u16string_view Text);

// A set of character codes 0 to 255; a character above 255 is never a member.
class TCharSet {
 public:
  TCharSet(std::initializer_list<char16_t> Members);
  bool Contains(char16_t C) const { return C < 256 && FBits[C]; }

 private:
  std::bitset<256> FBits;
};

// Sorts an argument list into file arguments and switches. A switch begins at a switch character and
// runs to the next one or to the end of its argument; the rest are file arguments. Every stored piece
// is trimmed, and blank pieces are left out.
class TParamClass {
 public:
  // An empty Parameters list stands for the process arguments (SplitArguments of an empty text).
  // With ParameterInGbS the character after a switch character is put in upper case.
  TParamClass(const TArgumentList& Parameters, const TCharSet& Parameterzeichen, bool ParameterInGbS);

  // Counted from 1; an index out of range gives an empty text.
  std::u16string Dateien(int32_t Index) const;
  std::u16string Parameter(int32_t Index) const;
  int32_t DateienCount() const { return static_cast<int32_t>(FDateien.size()); }
  int32_t ParameterCount() const { return static_cast<int32_t>(FParameter.size()); }

 private:
  void ParseArguments(const TArgumentList& Arguments, const TCharSet& Parameterzeichen,
                      bool ParameterInGbS);

  TArgumentList FDateien;
  TArgumentList FParameter;
};
