/*
 * Ties the names used in content to the engagement classes: two assets parsed from JSON, two
 * components with their fields, and the sign-in's two claim methods. Both assets pass through
 * ParseRecord, which turns a failed check into a content error.
 */
#include "engagement/EngagementTypes.h"

#include <nlohmann/json.hpp>

#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/ui/UiEvent.h"

namespace {

// Works for a Record whose static FromJson returns an optional and fills `why`. The message joins
// both texts, as in "the sign-in cycle holds 6 days, not 7".
template <class Record>
Record ParseRecord(const nlohmann::json& j, const char* what) {
  std::string why;
  auto record = Record::FromJson(j, why);
  if (!record) throw platform::ContentError(std::string(what) + " " + why);
  return std::move(*record);
}

}  // namespace

void RegisterEngagementTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.RegisterAsset<DailyTaskData>(
      "DailyTaskData", [](const nlohmann::json& j) { return ParseRecord<DailyTaskData>(j, "the task pool"); });
  registry.RegisterAsset<SignInData>(
      "SignInData", [](const nlohmann::json& j) { return ParseRecord<SignInData>(j, "the sign-in cycle"); });
  registry.Register<DailyTaskManager>("DailyTaskManager")
      .Field("taskData", &DailyTaskManager::taskData)
      .Field("icon", &DailyTaskManager::icon);
  registry.Register<SignInManager>("SignInManager")
      .Field("signInData", &SignInManager::signInData)
      .Field("bgs", &SignInManager::bgs)
      .Field("icon", &SignInManager::icon);
  // The daily tasks have no entry here because FillRow attaches their clicks in code.
  platform::EventMethods::Global()
      .Register("ReceiveSignInReward", &SignInManager::ReceiveSignInReward)
      .Register("ReceiveSignInRewardDouble", &SignInManager::ReceiveSignInRewardDouble);
}
