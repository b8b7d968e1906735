// The DOS clock: local date and time of the host.
#include "platform/dos_clock.h"

#include <ctime>

namespace platform {

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) local = std::tm{};
  return local;
}

}  // namespace

DosDate GetDate() {
  const std::tm local = LocalNow();
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DosTime GetTime() {
  const std::tm local = LocalNow();
  // A leap second (tm_sec 60) is not a DOS time.
  return DosTime{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
}

}  // namespace platform
