/*
 * Forwards the job's two strings and its negated CaseSensitive flag to FileList's Replace.
 */
#include "replace_in_list.h"

#include "file_list.h"
#include "job_settings.h"

bool ReplaceInList() {
  return FileList->Replace(JobSettings.SearchText, JobSettings.ReplaceText,
                           !JobSettings.CaseSensitive);
}
