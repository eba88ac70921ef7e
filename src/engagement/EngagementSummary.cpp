/*
 * Reads the two managers' records into one JSON object and changes nothing, so it can be called at
 * any moment, before either manager exists too.
 */
#include "engagement/EngagementSummary.h"

#include <nlohmann/json.hpp>

#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"

nlohmann::json EngagementSummary() {
  nlohmann::json j = nlohmann::json::object();
  if (const DailyTaskManager* tasks = DailyTaskManager::Instance()) {
    // Set before the loop, so that a manager without tasks gives an empty list instead of no
    // "tasks" key.
    j["tasks"] = nlohmann::json::array();
    for (const DailyTaskItem& t : tasks->mTaskData.data)
      j["tasks"].push_back({{"kind", DailyTaskName(t.type)},
                            {"progress", t.progress},
                            {"target", t.targetNum},
                            {"received", t.isReceive}});
  }
  if (const SignInManager* signIn = SignInManager::Instance()) {
    nlohmann::json claimed = nlohmann::json::array();
    for (const SignInDetailsData& day : signIn->mSignInData.data) claimed.push_back(day.isReceived);
    j["signIn"] = {{"index", signIn->mSignInData.index}, {"claimed", std::move(claimed)}};
  }
  return j;
}
