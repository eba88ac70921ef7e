/*
 * Merges the ad network's own counters with the payments counted by AdsManager into one JSON
 * object.
 */
#include "ads/AdsSummary.h"

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"

nlohmann::json AdsSummary(platform::Engine& engine) {
  const platform::AdNetworkStats& s = engine.System<platform::AdNetwork>().stats();
  nlohmann::json paid = nlohmann::json::object();
  // Without a live manager each kind still appears with 0, so the keys stay the same from run to
  // run.
  for (int i = 0; i < RewardAdTypeCount; ++i)
    paid[RewardAdTypeName(RewardAdType(i))] = AdsManager::instance ? AdsManager::instance->rewardsPaid[i] : 0;
  return {
      {"requested", {{"banner", s.bannerRequests}, {"interstitial", s.interstitialRequests}, {"rewarded", s.rewardedRequests}}},
      {"shown", {{"interstitial", s.interstitialsShown}, {"rewarded", s.rewardedShown}}},
      {"rewarded", s.rewardsEarned},
      {"closedEarly", s.closedEarly},
      {"paid", paid},
  };
}
