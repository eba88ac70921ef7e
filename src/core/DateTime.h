#pragma once
// A calendar date and time of day with no time zone attached.
#include <compare>
#include <cstdint>

#include "platform/Clock.h"

/// A date and time of the proleptic Gregorian calendar from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999,
/// held as 100-nanosecond ticks since 0001-01-01 00:00:00. Which clock it reads (UTC, UTC+8, the device's local
/// time) is up to whoever makes it.
class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

  /// 0001-01-01 00:00:00.
  DateTime() = default;
  /// Throws std::out_of_range outside the range above.
  explicit DateTime(std::int64_t ticks);
  /// A date and time of day; throws std::out_of_range for a date that does not exist or a field out of its range
  /// (month 1..12, day 1..days of the month, hour 0..23, minute and second 0..59).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  std::int64_t ticks() const { return ticks_; }
  int year() const;
  /// 1..12
  int month() const;
  /// 1..31
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  /// This moment moved by `delta` (negative goes back); throws std::out_of_range when the result leaves the range.
  DateTime AddTicks(std::int64_t delta) const;
  DateTime AddSeconds(std::int64_t seconds) const;

  /// The span from `b` to `a`.
  friend platform::Ticks operator-(const DateTime& a, const DateTime& b) { return platform::Ticks(a.ticks_ - b.ticks_); }
  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  struct Civil {
    int year, month, day;
  };
  Civil civil() const;
  std::int64_t timeOfDay() const { return ticks_ % TicksPerDay; }

  std::int64_t ticks_ = 0;
};
