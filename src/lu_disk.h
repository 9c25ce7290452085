// LuDisk: whether the drive that holds a path answers a size query, asked without system dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Total bytes of the volume that holds Path, or -1 when the query fails.
int64_t DriveSize(std::u16string_view Path);
// True when DriveSize answers; a volume of 0 bytes counts as ready.
bool DriveReady(std::u16string_view Path);
// The folder whose volume DriveSize asks about.
std::u16string DriveRoot(std::u16string_view Path);
// How the message about a drive that is not ready names the drive of Path.
std::u16string DriveName(std::u16string_view Path);
