#pragma once
// Why a full-screen ad was asked for, and so which reward its watching pays.
#include <cstdint>

enum class RewardAdType : std::int32_t {
  VideoHarvest = 0,   ///< the periodic interstitial: pays nothing
  DoubleSignIn = 1,   ///< the sign-in's doubled claim
  SkipDailyTask = 2,  ///< a daily task completed without doing it
  GetMoney = 3,       ///< the hiring and warehouse dialogs' gold bonus
  DoubleOffline = 4,  ///< the welcome-back dialog's doubled offline earnings
};

inline constexpr int RewardAdTypeCount = 5;
/// "VideoHarvest", "DoubleSignIn", "SkipDailyTask", "GetMoney" or "DoubleOffline" ("?" for other values).
const char* RewardAdTypeName(RewardAdType type);
