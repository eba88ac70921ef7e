/*
 * Converts between calendar fields and one count of 100-nanosecond ticks. Both value constructors
 * check the range, and the Add methods end in the tick constructor, so ticks_ stays within
 * 0..MaxTicks. Reading goes the other way: the whole days give the date and the remainder gives
 * the time of day.
 */
#include "core/DateTime.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Day zero of the tick count. sys_days itself counts from 1970-01-01, so both conversions go
// through this offset.
constexpr sys_days kFirstDay{std::chrono::year{1} / 1 / 1};

[[noreturn]] void ThrowOutOfRange(const std::string& what) {
  throw std::out_of_range("date and time out of range: " + what);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks) : ticks_(ticks) {
  if (ticks < 0 || ticks > MaxTicks) ThrowOutOfRange(std::to_string(ticks) + " ticks");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
  // date.ok() rejects days the month lacks, such as 2023-02-29. The plain int checks are still
  // needed, because chrono's month and day hold only small unsigned values and a month of 257
  // could pass as 1.
  const bool fieldsValid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                           date.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
                           second <= 59;
  if (!fieldsValid) ThrowOutOfRange(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
  const std::int64_t dayNumber = (sys_days(date) - kFirstDay).count();
  ticks_ = dayNumber * TicksPerDay + ((hour * 60 + minute) * 60 + second) * TicksPerSecond;
}

DateTime::Civil DateTime::civil() const {
  const std::chrono::year_month_day date{kFirstDay + days(ticks_ / TicksPerDay)};
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

int DateTime::year() const { return civil().year; }
int DateTime::month() const { return civil().month; }
int DateTime::day() const { return civil().day; }
int DateTime::hour() const { return int(timeOfDay() / (3600 * TicksPerSecond)); }
int DateTime::minute() const { return int(timeOfDay() / (60 * TicksPerSecond) % 60); }
int DateTime::second() const { return int(timeOfDay() / TicksPerSecond % 60); }

DateTime DateTime::AddTicks(std::int64_t delta) const {
  // Compares with the room left instead of adding first, because the sum itself could overflow 64
  // bits.
  const bool overflows = delta > 0 ? delta > MaxTicks - ticks_ : delta < -ticks_;
  if (overflows) ThrowOutOfRange(std::to_string(ticks_) + " + " + std::to_string(delta) + " ticks");
  return DateTime(ticks_ + delta);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  // Keeps the multiplication below within 64 bits; AddTicks then checks the calendar range.
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TicksPerSecond;
  if (seconds > limit || seconds < -limit) ThrowOutOfRange(std::to_string(seconds) + " seconds");
  return AddTicks(seconds * TicksPerSecond);
}
