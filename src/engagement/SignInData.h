#pragma once
// The seven-day sign-in's record: the current day, the moment of the last claim and the seven days with their
// gold. The same shape is the content asset and the record saved under "SignInData".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

enum class SignInRewardType : std::int32_t { Gold = 0 };

/// One day of the cycle.
struct SignInDetailsData {
  std::string dayMessage;  ///< carried along; nothing reads it
  SignInRewardType type = SignInRewardType::Gold;
  std::int32_t num = 0;  ///< gold of the day
  bool isReceived = false;

  bool operator==(const SignInDetailsData&) const = default;
};

struct SignInData {
  /// Days in a cycle.
  static constexpr int Days = 7;

  std::int32_t index = 0;       ///< the current day, 0..Days − 1
  std::int64_t signInTime = 0;  ///< Unix seconds of the last claim; 0 before the first
  /// Unix seconds of the latest moment a day check saw (at least signInTime): the day never moves back before it.
  /// Read as signInTime from a record that has none.
  std::int64_t seenTime = 0;
  std::vector<SignInDetailsData> data;

  bool operator==(const SignInData&) const = default;

  /// {"index": 0, "signInTime": 0, "seenTime": 0, "data": [{"dayMessage": "", "type": 0, "num": 100, "isReceived": false}, ...]}
  nlohmann::json ToJson() const;
  /// The record from its JSON form; nullopt when it is not that form (a field missing or of the wrong type, a
  /// number outside its range, a negative day's gold or a reward type that is not one, a stamp off the calendar
  /// (engagement_day::IsCalendarStamp), other than Days days, an
  /// index outside 0..Days − 1), with the reason in `why`.
  static std::optional<SignInData> FromJson(const nlohmann::json& j, std::string& why);
};
