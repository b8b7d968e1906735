/*
 * Checks FormatDateTime on five fixed dates and times, covering midnight and noon in the 12-hour
 * text, two-digit years on both sides of 2000, and a leap day.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(DateTimeTest, TextsForDatesAndTimes) {
  struct Case {
    platform::DosDate date;
    platform::DosTime time;
    DateTimeTexts expected;
  };
  // 0:30 shows hour 0 as 12 AM and 12:30 shows as PM; 2003 and 2000 give 03 and 00 through
  // TwoDigitYear.
  const Case cases[] = {
      {{2003, 1, 5}, {0, 30, 0}, {"00:30", "12:30 AM", "January 5, 2003", "01-05-03"}},
      {{1992, 10, 10}, {12, 30, 0}, {"12:30", "12:30 PM", "October 10, 1992", "10-10-92"}},
      {{1999, 12, 31}, {23, 59, 59}, {"23:59", "11:59 PM", "December 31, 1999", "12-31-99"}},
      {{2026, 12, 12}, {2, 5, 0}, {"02:05", "02:05 AM", "December 12, 2026", "12-12-26"}},
      {{2000, 2, 29}, {11, 0, 0}, {"11:00", "11:00 AM", "February 29, 2000", "02-29-00"}},
  };
  for (const Case& c : cases) {
    const DateTimeTexts texts = FormatDateTime(c.date, c.time);
    EXPECT_EQ(texts.timeText24, c.expected.timeText24) << c.expected.longDateText;
    EXPECT_EQ(texts.timeText12, c.expected.timeText12) << c.expected.longDateText;
    EXPECT_EQ(texts.longDateText, c.expected.longDateText);
    EXPECT_EQ(texts.shortDateText, c.expected.shortDateText) << c.expected.longDateText;
  }
}

}  // namespace
}  // namespace common
