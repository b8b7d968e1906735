// The date and time texts of log headings, headers and templates.
#pragma once

#include <string>

#include "platform/dos_clock.h"

namespace common {

struct DateTimeTexts {
  std::string timeText24;     ///< "14:05"
  std::string timeText12;     ///< "02:05 PM"
  std::string longDateText;   ///< "October 10, 1992"
  std::string shortDateText;  ///< "10-10-92"
};

/// The four texts for a given date and time.
DateTimeTexts FormatDateTime(const platform::DosDate& date, const platform::DosTime& time);
/// Rebuilds the texts from the DOS clock.
DateTimeTexts RefreshDateTime();

/// Two-digit year as DOS programs print it: year - 2000 from 2000 on, else - 1900.
int TwoDigitYear(int year);

}  // namespace common
