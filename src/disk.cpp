/*
 * Chooses the disk: a test's one while set, else the real.
 */
#include "disk.h"

#include "platform.h"

namespace {

TDisk* TestDisk = nullptr;

}  // namespace

TDisk& ActiveDisk() { return TestDisk ? *TestDisk : OsRealDisk(); }

void SetActiveDisk(TDisk* Disk) { TestDisk = Disk; }
