/*
 * Checks the time helpers of BaseUtils: stamps taken from the clock, stamps read back as calendar
 * dates, the day comparison, and the duration texts. Tests that need the current time run on a
 * fixture whose engine uses a hand-set clock, held at noon UTC until a test moves it. Calendar
 * days follow a fixed UTC+8 clock, so they turn at 16:00 UTC, while StampToDatetime follows the
 * process's time zone, which the TimeZone guard swaps and restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/BaseUtils.h"
#include "platform/Clock.h"
#include "platform/Engine.h"

using platform::Ticks;
using platform::UtcTime;

namespace {

// 2023-11-15 12:00:00 UTC.
constexpr std::int64_t kNoon = 1'700'049'600;

// A tick is 100 nanoseconds, so a second holds 10,000,000 and a millisecond 10,000.
UtcTime AtTicks(std::int64_t ticks) { return UtcTime(Ticks(ticks)); }
UtcTime AtSeconds(std::int64_t seconds) { return AtTicks(seconds * DateTime::TicksPerSecond); }

class BaseUtilsTimeTest : public ::testing::Test {
 protected:
  // Must be declared before the clock, whose initializer already calls into the engine.
  platform::Engine engine;
  // The engine's device owns the clock; this reference is for moving the time during a test.
  platform::ManualClock& clock =
      engine.Service<platform::Device>().UseClock(std::make_unique<platform::ManualClock>(AtSeconds(kNoon)));
};

/// Sets the process's time zone (a POSIX TZ text) for the life of the object.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library read the changed variable again.
    tzset();
  }
  ~TimeZone() {
    // A variable that was not set before is removed, because an empty TZ is not the same as none.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at the start.
  std::optional<std::string> old_;
};

}  // namespace

// --- Stamps ---------------------------------------------------------------------------------------------------

TEST_F(BaseUtilsTimeTest, StampsRoundToTheNearestTiesToEven) {
  struct Case {
    std::int64_t ticks;
    bool seconds;
    std::int64_t stamp;
  };
  constexpr std::int64_t s = DateTime::TicksPerSecond, noon = kNoon * s;
  // Ties go to the even value: 1.5 ms past noon is 15,000 ticks and gives 2, while half a
  // millisecond gives 0. Before the epoch, -0.5 s rounds to 0 by the same rule, but -1.5 s would
  // round to -2 and is held at 0. At the far end, six seconds too late still gives the last
  // second, or its last millisecond 999.
  const Case cases[] = {
      {noon, true, kNoon},
      {noon + s / 2, true, kNoon},                  // 12:00:00.5: to the even second
      {noon + s + s / 2, true, kNoon + 2},          // 12:00:01.5: to the even second, upward
      {noon + s * 6 / 10, true, kNoon + 1},         // 12:00:00.6
      {noon + s * 4 / 10, true, kNoon},             // 12:00:00.4
      {noon + s * 6 / 10, false, kNoon * 1000 + 600},
      {noon + 5'000, false, kNoon * 1000},          // half a millisecond: to the even one
      {noon + 15'000, false, kNoon * 1000 + 2},
      {noon + 15'001, false, kNoon * 1000 + 2},
      {-s / 2, true, 0},
      // Off the calendar the stamp stops at its ends, so that no record is ever written with one.
      {-s * 3 / 2, true, 0},
      {-s * 3 / 2, false, 0},
      {253'402'271'999 * s, true, 253'402'271'999},  // 9999-12-31 23:59:59 on the UTC+8 clock
      {253'402'272'005 * s, true, 253'402'271'999},
      {253'402'272'005 * s, false, 253'402'271'999'999},
  };
  for (const Case& c : cases) {
    clock.Set(AtTicks(c.ticks));
    EXPECT_EQ(BaseUtils::GetTimeStamp(c.seconds), c.stamp) << c.ticks << (c.seconds ? " s" : " ms");
  }
}

TEST(BaseUtilsTime, GetDateTimeReadsTheStampOnTheUtcPlus8Clock) {
  struct Case {
    std::optional<std::string> text;
    DateTime expected;
  };
  // Eight hours, or 28,800 seconds, are added to the stamp, so "-28800" lands exactly on midnight.
  // A missing text reads like "0", and surrounding spaces and a plus sign are accepted.
  const Case cases[] = {
      {"0", DateTime(1970, 1, 1, 8, 0, 0)},
      {std::nullopt, DateTime(1970, 1, 1, 8, 0, 0)},
      {"-28800", DateTime(1970, 1, 1, 0, 0, 0)},
      {"1700063999", DateTime(2023, 11, 15, 23, 59, 59)},  // 15:59:59 UTC
      {"1700064000", DateTime(2023, 11, 16, 0, 0, 0)},     // 16:00:00 UTC
      {" +42 ", DateTime(1970, 1, 1, 8, 0, 42)},
      {"253402271999", DateTime(9999, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::GetDateTime(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(BaseUtilsTime, GetDateTimeRefusesTextThatIsNotAStamp) {
  // The whole text has to be one decimal integer; fractions, exponents, hex and trailing
  // characters are refused, as is blank text.
  for (const char* text : {"", " ", "abc", "1.5", "12a", "1e5", "--1", "+", "0x10", "1 2"})
    EXPECT_THROW(BaseUtils::GetDateTime(text), std::invalid_argument) << '"' << text << '"';
  // The first three do not fit in 64 bits. The other four parse but leave the calendar:
  // 253402272000 is one second past the end of year 9999 on the UTC+8 clock, and -62135625601 is
  // one second before year 1 begins there.
  for (const char* text : {"9223372036854775808", "-9223372036854775809", "99999999999999999999",
                           "9223372036854775807", "-9223372036854775808", "253402272000", "-62135625601"})
    EXPECT_THROW(BaseUtils::GetDateTime(text), std::out_of_range) << text;
}

TEST(BaseUtilsTime, IsOneDayComparesTheCalendarDayOnly) {
  struct Case {
    DateTime a, b;
    bool same;
  };
  // One second can part two days and almost 24 hours can lie within one. The third and fourth rows
  // share the day number but differ in year or month, so comparing the day number alone would
  // fail.
  const Case cases[] = {
      {DateTime(2023, 11, 15, 23, 59, 59), DateTime(2023, 11, 16, 0, 0, 0), false},
      {DateTime(2023, 11, 15, 0, 0, 0), DateTime(2023, 11, 15, 23, 59, 59), true},
      {DateTime(2023, 11, 15, 12, 0, 0), DateTime(2022, 11, 15, 12, 0, 0), false},
      {DateTime(2023, 11, 15, 12, 0, 0), DateTime(2023, 10, 15, 12, 0, 0), false},
      {DateTime(2023, 11, 15, 12, 0, 0), DateTime(2023, 11, 15, 12, 0, 0), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseUtils::IsOneDay(c.a, c.b), c.same);
    // The answer must not depend on the order of the arguments.
    EXPECT_EQ(BaseUtils::IsOneDay(c.b, c.a), c.same);
  }
}

TEST(BaseUtilsTime, TheDayTurnsAt16UtcWhateverTheDevicesZone) {
  struct Case {
    std::int64_t a, b;
    bool same;
  };
  // The third pair is the reverse of the first: 1'700'000'000 is 22:13:20 UTC on the 14th, already
  // 06:13:20 on the 15th under UTC+8, so the two stamps share a day there though not in UTC.
  const Case cases[] = {
      {1'700'063'999, 1'700'064'000, false},  // both 2023-11-15 in UTC, apart under UTC+8
      {1'700'064'000, 1'700'150'399, true},
      {1'700'000'000, 1'700'063'999, true},
      {0, 1'700'064'000, false},
  };
  // POSIX offsets count westward: EST5 is five hours behind UTC and XST-8 eight hours ahead.
  for (const char* tz : {"UTC0", "EST5", "XST-8"}) {
    const TimeZone zone(tz);
    for (const Case& c : cases) {
      const bool same = BaseUtils::IsOneDay(BaseUtils::GetDateTime(std::to_string(c.a)),
                                            BaseUtils::GetDateTime(std::to_string(c.b)));
      EXPECT_EQ(same, c.same) << tz << ": " << c.a << " " << c.b;
    }
  }
}

TEST_F(BaseUtilsTimeTest, AStoredStampCountsAsTodayUntil16Utc) {
  const std::int64_t stored = 1'700'049'600;  // 2023-11-15 12:00 UTC, 20:00 on the UTC+8 clock
  // Takes a new stamp from the clock on each call, so moving the clock changes the answer.
  const auto today = [&] {
    return BaseUtils::IsOneDay(BaseUtils::GetDateTime(std::to_string(stored)),
                               BaseUtils::GetDateTime(std::to_string(BaseUtils::GetTimeStamp(true))));
  };
  clock.Set(AtSeconds(1'700'063'999));
  EXPECT_TRUE(today());
  clock.Set(AtSeconds(1'700'064'000));
  EXPECT_FALSE(today());
  // The stamp steps at the half second: 15:59:59.5 rounds to the even 16:00:00, already the next day.
  clock.Set(AtTicks(1'700'063'999 * DateTime::TicksPerSecond + DateTime::TicksPerSecond * 4 / 10));
  // 15:59:59.4 rounds down to 15:59:59, which is 23:59:59 on the UTC+8 clock.
  EXPECT_TRUE(today());
  clock.Set(AtTicks(1'700'063'999 * DateTime::TicksPerSecond + DateTime::TicksPerSecond / 2));
  EXPECT_FALSE(today());
}

TEST_F(BaseUtilsTimeTest, CheckInternetIsTrueForAnyConnection) {
  // The reference lets the test change the connection in place, without installing a new service.
  auto& network = engine.Service<platform::Device>().UseReachability(
      std::make_unique<platform::FixedReachability>(platform::NetworkReachability::NotReachable));
  EXPECT_FALSE(BaseUtils::CheckInternet());
  network.Set(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(BaseUtils::CheckInternet());
  network.Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);  // a network without internet counts
  EXPECT_TRUE(BaseUtils::CheckInternet());
}

TEST(BaseUtilsTime, StampToDatetimeUsesTheDevicesTimeZoneAndFloatPrecision) {
  struct Case {
    const char* tz;
    float stamp;
    bool milliseconds;
    DateTime expected;
  };
  // The stamp is a float. Near 1.7 billion neighbouring floats lie 128 apart, so 1'700'000'001
  // becomes 1'700'000'000 before the call. Small values keep their fraction: 1.5 s is 15,000,000
  // ticks.
  const Case cases[] = {
      {"UTC0", 0.f, false, DateTime(1970, 1, 1)},
      {"XST-8", 0.f, false, DateTime(1970, 1, 1, 8, 0, 0)},
      {"EST5", 0.f, false, DateTime(1969, 12, 31, 19, 0, 0)},
      {"UTC0", 90.f, false, DateTime(1970, 1, 1, 0, 1, 30)},
      {"UTC0", 90'000.f, true, DateTime(1970, 1, 1, 0, 1, 30)},
      {"UTC0", 1'700'000'001.f, false, DateTime(2023, 11, 14, 22, 13, 20)},  // rounded to float: ...000
      {"UTC0", 1.5f, false, DateTime(1970, 1, 1).AddTicks(15'000'000)},
  };
  for (const Case& c : cases) {
    // Lives for one pass, so the old zone is back before the next case sets its own.
    const TimeZone zone(c.tz);
    EXPECT_EQ(BaseUtils::StampToDatetime(c.stamp, c.milliseconds), c.expected) << c.tz << " " << c.stamp;
  }
  const TimeZone utc("UTC0");
  EXPECT_THROW(BaseUtils::StampToDatetime(1e30f, false), std::out_of_range);
}

// --- Duration texts -------------------------------------------------------------------------------------------

TEST(BaseUtilsTime, GetTimeOfTwoStampsWithFullWidthColons) {
  struct Case {
    std::int64_t arrived, now;
    bool hours;
    const char* text;
  };
  // The text shows arrived minus now: 3725 s is 1 h, 2 min and 5 s. A field below 10 gets a "0" in
  // front, and as division truncates toward zero, -3725 s splits into -2 min and -5 s, giving
  // "0-2" and "0-5".
  const Case cases[] = {
      {kNoon + 3725, kNoon, true, "01：02：05"},
      {kNoon + 3725, kNoon, false, "02：05"},
      {kNoon, kNoon, true, "00：00：00"},
      {kNoon + 90'061, kNoon, true, "01：01：01"},  // whole days are dropped
      {kNoon + 36'000 + 599, kNoon, true, "10：09：59"},
      {kNoon + 7200, kNoon, false, "00：00"},      // hours are dropped too
      {kNoon - 5, kNoon, true, "00：00：0-5"},     // negative fields get their "0" as well
      {kNoon - 3725, kNoon, false, "0-2：0-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::GetTime(c.arrived, c.now, c.hours), c.text);
}

TEST(BaseUtilsTime, GetTimeOfSecondsAsMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are not folded into hours: 6,001 s is 100 min and 1 s.
  const Case cases[] = {{0, "00:00"},    {9, "00:09"},    {59, "00:59"},     {70, "01:10"},   {125, "02:05"},
                        {599, "09:59"},  {600, "10:00"},  {3'600, "60:00"},  {6'001, "100:01"}};
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::GetTime(c.seconds), c.text) << c.seconds;
}

TEST(BaseUtilsTime, MillisecondToTimeInWholeDaysOrHours) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // The argument counts seconds in spite of the method's name: 3'600 gives "1h". From 86'400 on
  // only whole days show, so 90'000, a day and an hour, is "1d".
  const Case cases[] = {{0, "0h"},       {3'599, "0h"},     {3'600, "1h"},   {7'200, "2h"},
                        {86'399, "23h"}, {86'400, "1d"},    {90'000, "1d"},  {864'000, "10d"}};
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::MillisecondToTime(c.seconds), c.text) << c.seconds;
}

TEST_F(BaseUtilsTimeTest, TimeLeftInDaysHoursAndMinutes) {
  struct Case {
    std::int64_t left;
    const char* text;
  };
  // The method takes the end stamp and subtracts the clock's time, noon here. A larger unit
  // appears once it is not zero, and the smaller ones then follow even at zero, as in "1d0h0m".
  // Leftover seconds are dropped, and each field of a past time carries its own minus sign.
  const Case cases[] = {{0, "0m"},          {59, "0m"},         {60, "1m"},          {3'599, "59m"},
                        {3'600, "1h0m"},    {3'660, "1h1m"},    {86'399, "23h59m"},  {86'400, "1d0h0m"},
                        {90'061, "1d1h1m"}, {-300, "-5m"},      {-3'660, "-1h-1m"},  {-90'061, "-1d-1h-1m"}};
  for (const Case& c : cases) EXPECT_EQ(BaseUtils::GetTimeLeft(kNoon + c.left), c.text) << c.left;
}
