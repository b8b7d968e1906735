// The date and time texts the programs write: log headings, headers and
// template variables.
#include "common/date_time.h"

#include <array>

#include "common/format.h"

namespace common {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January",  // 1
    "February", "March", "April", "May", "June", "July", "August", "September", "October",
    "November",
    "December",  // 12
};
static_assert(kMonthNames.size() == 12);

}  // namespace

int TwoDigitYear(int year) { return year > 1999 ? year - 2000 : year - 1900; }

DateTimeTexts FormatDateTime(const platform::DosDate& date, const platform::DosTime& time) {
  DateTimeTexts texts;
  texts.timeText24 = Format("%02d:%02d", time.hour, time.minute);
  int hour12 = time.hour % 12;
  if (hour12 == 0) hour12 = 12;
  texts.timeText12 = Format("%02d:%02d %s", hour12, time.minute, time.hour < 12 ? "AM" : "PM");
  const int month = (date.month >= 1 && date.month <= 12) ? date.month : 1;
  texts.longDateText = Format("%s %d, %d", kMonthNames[month - 1], date.day, date.year);
  texts.shortDateText = Format("%02d-%02d-%02d", date.month, date.day, TwoDigitYear(date.year));
  return texts;
}

DateTimeTexts RefreshDateTime() {
  // Time first, then date, as DOS programs read them.
  const platform::DosTime time = platform::GetTime();
  const platform::DosDate date = platform::GetDate();
  return FormatDateTime(date, time);
}

}  // namespace common
