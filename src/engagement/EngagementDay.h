#pragma once
// The UTC+8 days that the daily tasks and the sign-in count, the stamps their records may hold, and how often a
// running game looks whether a new day has begun.
//
// Days only move forward: a record remembers the latest moment it has seen, and a device clock set back to an
// earlier day finds the record's day where it was (nothing changes, nothing pays) until real time catches up.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {
class Engine;
}

namespace engagement_day {

/// The last second of the calendar on the UTC+8 clock: 9999-12-31 23:59:59 there.
inline constexpr std::int64_t LatestStamp = 253'402'271'999;

/// A Unix stamp in seconds that a record may hold: from 1970-01-01 00:00:00 UTC to LatestStamp.
constexpr bool IsCalendarStamp(std::int64_t stamp) { return stamp >= 0 && stamp <= LatestStamp; }

/// Why the whole number under `field` of `record` is no calendar stamp ("has the time stamp 253402272005 of
/// \"signInTime\", outside 1970 to 9999-12-31"); empty when it is one.
std::string OffCalendarStamp(const nlohmann::json& record, const char* field);

/// Days since 1970-01-01 on the UTC+8 clock of a calendar stamp (the day turns at 16:00 UTC).
constexpr std::int64_t Utc8Day(std::int64_t stamp) { return (stamp + 8 * 3'600) / 86'400; }

/// Now in Unix seconds as a record sees it: the device clock, but never before `latestSeen`.
std::int64_t RecordNow(std::int64_t latestSeen);

/// Tells a running game when to look at the day again: every CheckSeconds of real time (game time stands still
/// during a full-screen ad, the day does not) and in the frame the window regains the focus (the player comes back
/// to a game left in the background overnight).
class DayCheckTimer {
 public:
  static constexpr double CheckSeconds = 60.0;

  /// Whether the day is to be looked at in this frame; once due, the next look is CheckSeconds away.
  bool Due(const platform::Engine& engine);

 private:
  double next_ = CheckSeconds;  // engine real time of the next look
};

}  // namespace engagement_day
