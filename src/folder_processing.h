// Processing the files of one folder that match the mask of the job's input path.
#pragma once

#include <string>

// Folder is absolute and ends in a path delimiter. Each matching file is reported on one line,
// loaded into FileList, changed and saved when the search string occurs in it, with its attributes
// lifted meanwhile. Escape before a file, or at the prompt after a read or write failure, cancels.
// While a saved file is still being flushed to the disk, the files after it are already read, and
// their lines wait for it: lines, counters and prompts come as if each file were done before the
// next. What an Escape at a failure of that save would have left untouched stays untouched.
void ProcessFolder(const std::u16string& Folder);

// Waits for the saves still on their way and reports the files waiting for them. Called when the
// folders are done or the run is cancelled, before the summary.
void FinishFiles();
// Drops the files still waiting, as if they had not been taken up: the files keep their content
// and attributes. For a run that a failure ends.
void DropFiles();
