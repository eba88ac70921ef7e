// The time part of BaseUtils: Unix stamps, the UTC+8 day rule, network reachability and duration texts.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "core/BaseUtils.h"
#include "engagement/EngagementDay.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Strings.h"

namespace {

// A tick is thus 100 nanoseconds.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kSecondsPerHour = 3'600;
// Beyond this many milliseconds from 1970 no date of the calendar lies.
constexpr double kMaxStampMilliseconds = 3.2e14;
// Full-width colon.
constexpr const char* kWideColon = "\xEF\xBC\x9A";

[[noreturn]] void ThrowNotAStamp(const std::string& text) {
  throw std::invalid_argument("time stamp \"" + text + "\" is not a whole number");
}

// A signed decimal 64-bit integer with optional white space around it.
std::int64_t ParseStamp(const std::string& text) {
  const std::string_view number = platform::TrimSpace(text);
  size_t i = 0;
  const size_t end = number.size();
  bool negative = false;
  // At most one sign is taken; a second one fails the digit test below.
  if (i < end && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
  // Catches empty text, bare white space and a lone sign.
  if (i == end) ThrowNotAStamp(text);
  // Accumulated toward the negative side, which holds one more value than the positive.
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  for (; i < end; ++i) {
    if (number[i] < '0' || number[i] > '9') ThrowNotAStamp(text);
    const int digit = number[i] - '0';
    // Tested before multiplying, since signed overflow is undefined. The division rounds toward
    // zero, which makes the bound exact: after 922337203685477580 a digit 8 still fits and a 9
    // throws.
    if (value < (min + digit) / 10) throw std::out_of_range("time stamp \"" + text + "\" is out of range");
    value = value * 10 - digit;
  }
  // The smallest value has no positive counterpart, so 9223372036854775808 is accepted only with a
  // minus sign.
  if (!negative && value == min) throw std::out_of_range("time stamp \"" + text + "\" is out of range");
  return negative ? value : -value;
}

// "0" in front of a field of 9 or less, negative ones included.
std::string Padded(std::int64_t field) { return (field <= 9 ? "0" : "") + std::to_string(field); }

// 1970-01-01 00:00:00 UTC on the device's local clock.
DateTime LocalEpoch() {
  const std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  // std::tm counts years from 1900 and months from 0, hence the two corrections.
  return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

std::int64_t BaseUtils::GetTimeStamp(bool bflag) {
  const platform::UtcTime now = platform::Engine::Get().Service<platform::Device>().UtcNow();
  const auto ticks = double(now.time_since_epoch().count());
  const double span = bflag ? ticks / double(DateTime::TicksPerSecond) : ticks / double(kTicksPerMillisecond);
  const auto stamp = static_cast<std::int64_t>(std::nearbyint(span));  // the default rounding mode: ties to even
  // A record must never get a stamp off the calendar, however far a player sets the device's clock.
  const std::int64_t latest = bflag ? engagement_day::LatestStamp : engagement_day::LatestStamp * 1000 + 999;
  return std::clamp<std::int64_t>(stamp, 0, latest);
}

DateTime BaseUtils::GetDateTime(const std::optional<std::string>& strLongTime) {
  const std::int64_t seconds = strLongTime ? ParseStamp(*strLongTime) : 0;
  // The start is 1970 at 08:00, which fixes the result to UTC+8 whatever the device's zone. No
  // text counts as 0 seconds, while malformed text throws from ParseStamp; "86400" gives 2 January
  // 1970, 08:00.
  return DateTime(1970, 1, 1, 8, 0, 0).AddSeconds(seconds);
}

// Compares calendar dates, not a 24-hour distance: 23:59 and 00:01 two minutes later are different
// days. Both values must be on the same clock for the answer to mean anything.
bool BaseUtils::IsOneDay(const DateTime& t1, const DateTime& t2) {
  return t1.year() == t2.year() && t1.month() == t2.month() && t1.day() == t2.day();
}

bool BaseUtils::CheckInternet() {
  const auto reachability = platform::Engine::Get().Service<platform::Device>().internetReachability();
  return reachability != platform::NetworkReachability::NotReachable;
}

DateTime BaseUtils::StampToDatetime(float TimeStamp, bool isMinSeconds) {
  // With isMinSeconds the stamp is already in milliseconds; otherwise it is in seconds, so 1.5
  // becomes 1500.
  const double milliseconds = double(TimeStamp) * (isMinSeconds ? 1.0 : 1000.0);
  // Written as a negated "less than" so that NaN, for which every such comparison is false, is
  // refused as well. The limit also keeps the conversion to a 64-bit integer below in range.
  if (!(std::fabs(milliseconds) < kMaxStampMilliseconds))
    throw std::out_of_range("time stamp " + std::to_string(TimeStamp) + " is out of range");
  // To the nearest millisecond, halves away from zero.
  const auto wholeMilliseconds = static_cast<std::int64_t>(std::round(milliseconds));
  return LocalEpoch().AddTicks(wholeMilliseconds * kTicksPerMillisecond);
}

std::string BaseUtils::GetTime(std::int64_t arrivedTime, std::int64_t nowTime, bool isHaveHour) {
  // Both stamps are in seconds and get the same 8-hour shift, which cancels out in the difference.
  const platform::Ticks span =
      GetDateTime(std::to_string(arrivedTime)) - GetDateTime(std::to_string(nowTime));
  const std::int64_t ticks = span.count();
  // Whole days are dropped by the remainder: 90061 seconds apart is a day, an hour, a minute and a
  // second, and shows as 01, 01, 01. Without isHaveHour the hours are dropped too.
  const std::int64_t hours = ticks / kTicksPerHour % 24;
  const std::int64_t minutes = ticks / kTicksPerMinute % 60;
  const std::int64_t seconds = ticks / DateTime::TicksPerSecond % 60;
  const std::string minutesAndSeconds = Padded(minutes) + kWideColon + Padded(seconds);
  return isHaveHour ? Padded(hours) + kWideColon + minutesAndSeconds : minutesAndSeconds;
}

std::string BaseUtils::GetTime(int time) {
  const int minutes = time / 60, seconds = time % 60;
  // Minutes are not wrapped into hours, so 3600 gives "60:00". The limit 599 is 9:59, the last
  // time with a one-digit minute: 65 gives "01:05" and 600 gives "10:00".
  const std::string minutesText = (time <= 599 ? "0" : "") + std::to_string(minutes);
  return minutesText + ":" + Padded(seconds);
}

// The argument is in seconds. Only the largest unit is shown and the rest is cut off: 172799 gives
// "1d", 7199 gives "1h", and anything from 0 to 3599 gives "0h".
std::string BaseUtils::MillisecondToTime(std::int64_t second) {
  if (second >= kSecondsPerDay) return std::to_string(second / kSecondsPerDay) + "d";
  return std::to_string(second / kSecondsPerHour) + "h";
}

std::string BaseUtils::GetTimeLeft(std::int64_t expireDate) {
  // expireDate must be in Unix seconds, to match GetTimeStamp(true).
  const std::int64_t r = expireDate - GetTimeStamp(true);
  const std::int64_t days = r / kSecondsPerDay, rest = r % kSecondsPerDay;
  const std::int64_t hours = rest / kSecondsPerHour, minutes = rest % kSecondsPerHour / 60;
  const std::string m = std::to_string(minutes) + "m";
  // Once there are days the hours are written even when 0: 86460 seconds left gives "1d0h1m".
  // Leftover seconds are cut off, so 59 gives "0m".
  if (days != 0) return std::to_string(days) + "d" + std::to_string(hours) + "h" + m;
  return hours == 0 ? m : std::to_string(hours) + "h" + m;
}
