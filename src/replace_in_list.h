// The replacement in the text of the file just loaded.
#pragma once

// Replaces every occurrence of the job's search string by its replacement string in FileList's
// text, with or without regard to case as the job says; true when at least one was replaced.
bool ReplaceInList();
