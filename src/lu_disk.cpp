#include "lu_disk.h"

#include "platform.h"

namespace {

// A drive without a medium must make the query fail instead of asking the user in a dialog.
class TCriticalErrorsFail {
 public:
  TCriticalErrorsFail() : FOldMode(OsSetErrorMode(kSemFailCriticalErrors)) {}
  ~TCriticalErrorsFail() { OsSetErrorMode(FOldMode); }
  TCriticalErrorsFail(const TCriticalErrorsFail&) = delete;
  TCriticalErrorsFail& operator=(const TCriticalErrorsFail&) = delete;

 private:
  uint32_t FOldMode;
};

}  // namespace

int64_t DriveSize(std::u16string_view Path) {
  const TCriticalErrorsFail Guard;
  return OsDriveSize(DriveRoot(Path));
}

bool DriveReady(std::u16string_view Path) { return DriveSize(Path) > -1; }

std::u16string DriveRoot(std::u16string_view Path) { return OsDriveRoot(ExpandFileName(Path)); }

std::u16string DriveName(std::u16string_view Path) { return OsDriveName(ExpandFileName(Path)); }
