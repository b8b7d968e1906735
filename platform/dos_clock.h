// The DOS clock: local date and time.
#pragma once

#include "platform/dos_files.h"

namespace platform {

struct DosTime {
  int hour = 0;    ///< 0-23
  int minute = 0;
  int second = 0;
};

/// Today's local date (get date, 2Ah).
DosDate GetDate();
/// The local time (get time, 2Ch).
DosTime GetTime();

}  // namespace platform
