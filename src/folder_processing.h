// Processing the files of one folder that match the mask of the job's input path.
#pragma once

#include <string>

// Folder is absolute and ends in a path delimiter. Each matching file is reported on one line,
// loaded into FileList, changed and saved when the search string occurs in it, with its attributes
// lifted meanwhile. Escape before a file, or at the prompt after a read or write failure, cancels.
void ProcessFolder(const std::u16string& Folder);
