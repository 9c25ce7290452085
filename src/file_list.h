// The one text list of a run: the file being processed. It exists while Run walks the folders.
#pragma once

#include <memory>

#include "text_file.h"

extern std::unique_ptr<TTextFile> FileList;
