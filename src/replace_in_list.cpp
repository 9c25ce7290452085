#include "replace_in_list.h"

#include <utility>

#include "file_list.h"
#include "job_settings.h"
#include "lu_replace.h"

bool ReplaceInList() {
  int count = 0;
  std::u16string result = ReplaceAll(FileList->Text(), JobSettings.SearchText,
                                     JobSettings.ReplaceText, !JobSettings.CaseSensitive, count);
  // Unchanged text needs no new lines.
  if (count == 0) return false;
  FileList->SetText(std::move(result));
  return true;
}
