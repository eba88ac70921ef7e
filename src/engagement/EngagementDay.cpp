/*
 * Names what is wrong with a stored time stamp, keeps the time a record sees from running
 * backwards, and paces a running game's looks at the day.
 */
#include "engagement/EngagementDay.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/BaseUtils.h"
#include "platform/Engine.h"

namespace engagement_day {

std::string OffCalendarStamp(const nlohmann::json& record, const char* field) {
  const auto stamp = record.at(field).get<std::int64_t>();
  if (IsCalendarStamp(stamp)) return {};
  return "has the time stamp " + std::to_string(stamp) + " of \"" + field + "\", outside 1970 to 9999-12-31";
}

std::int64_t RecordNow(std::int64_t latestSeen) { return std::max(BaseUtils::GetTimeStamp(true), latestSeen); }

bool DayCheckTimer::Due(const platform::Engine& engine) {
  const double now = engine.time.unscaledTime;
  if (now < next_ && !engine.input.FocusGained()) return false;
  // A look brought on by focus also restarts the wait: focus at 150 s puts the next look at 210 s.
  next_ = now + CheckSeconds;
  return true;
}

}  // namespace engagement_day
