/*
 * Checks the calendar type against known tick counts, impossible dates and arithmetic at its
 * limits. A value is one count of ticks from the start of year 1, and the calendar fields are
 * computed from it. Constructors and additions alike must throw when the result would leave years
 * 1 to 9999.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/DateTime.h"

// One second is 10,000,000 ticks: the two 1970 rows lie 8 hours or 28,800 seconds apart, which is
// 288,000,000,000 ticks.
TEST(DateTime, CalendarFieldsRoundTripThroughTicks) {
  struct Case {
    int year, month, day, hour, minute, second;
    long long ticks;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 621355968000000000},
      {1970, 1, 1, 8, 0, 0, 621356256000000000},
      {2000, 2, 29, 12, 30, 15, 630874242150000000},
      {2023, 11, 15, 23, 59, 59, 638356895990000000},
      {9999, 12, 31, 23, 59, 59, 3155378975990000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const DateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(t.ticks(), c.ticks);
    const DateTime back(c.ticks);
    EXPECT_EQ(back.year(), c.year);
    EXPECT_EQ(back.month(), c.month);
    EXPECT_EQ(back.day(), c.day);
    EXPECT_EQ(back.hour(), c.hour);
    EXPECT_EQ(back.minute(), c.minute);
    EXPECT_EQ(back.second(), c.second);
  }
}

// 1900 is no leap year, being divisible by 100 but not by 400, while 29 February 2000 is accepted
// above.
TEST(DateTime, DatesThatDoNotExistAreOutOfRange) {
  struct Case {
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2023, 13, 1, 0, 0, 0}, {2023, 0, 1, 0, 0, 0},
      {2023, 4, 31, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},  {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0},
      {2023, 1, 1, 0, 0, -1}, {0, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), std::out_of_range) << c.year << "-"
                                                                                                  << c.month << "-"
                                                                                                  << c.day;
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, AddingStaysInsideTheCalendar) {
  const DateTime newYear(2023, 12, 31, 23, 59, 59);
  EXPECT_EQ(newYear.AddSeconds(1), DateTime(2024, 1, 1));
  EXPECT_EQ(newYear.AddSeconds(-86400), DateTime(2023, 12, 30, 23, 59, 59));
  EXPECT_EQ(DateTime(2024, 1, 1) - newYear, platform::Ticks(DateTime::TicksPerSecond));
  EXPECT_LT(newYear, DateTime(2024, 1, 1));
  EXPECT_THROW(DateTime(9999, 12, 31, 23, 59, 59).AddSeconds(1), std::out_of_range);
  EXPECT_THROW(DateTime().AddTicks(-1), std::out_of_range);
  // These amounts overflow 64 bits when multiplied into ticks or added to a late date; they must
  // throw, not wrap round to a valid-looking value.
  EXPECT_THROW(DateTime().AddSeconds(INT64_MAX), std::out_of_range);
  EXPECT_THROW(DateTime(9999, 1, 1).AddTicks(INT64_MAX), std::out_of_range);
}
