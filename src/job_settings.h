// The one job of an invocation: filled by the command-line check, carried out by the run.
#pragma once

#include <cstdint>
#include <string>

struct TJobSettings {
  std::u16string InFile;       // full path ending in a file name or wildcard mask
  std::u16string SearchText;   // as typed until the run decodes its ^-sequences
  std::u16string ReplaceText;  // likewise
  bool CaseSensitive = false;  // /G
  bool WithSubfolders = false; // /V
  bool Cancelled = false;      // Escape pressed
  int32_t FilesProcessed = 0;
  int32_t FilesChanged = 0;
};

extern TJobSettings JobSettings;
