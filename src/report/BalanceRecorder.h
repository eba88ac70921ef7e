#pragma once
// Follows a run for its balance report. After every frame it only compares the game time with the next sample's
// (and the bot's errand with the last one seen); once a game second it reads the balance, the customer tally and
// what is bought. Purchases are found by comparing the buildings', the roster's, the catalogue's and the upgrades'
// states with the previous sample's, so the game itself is not touched.
//
//   BalanceRecorder recorder(engine, &bot);
//   for (...) { bot.BeforeFrame(); engine.Frame(1.f / 60.f); recorder.AfterFrame(); }
//   WriteBalanceSvg(recorder.Finish(), out);
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "report/BalanceRecord.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform
class AutoplayBot;
class BuildingController;

class BalanceRecorder {
 public:
  /// Game seconds between two samples.
  static constexpr double SampleSeconds = 1.0;

  /// `bot` may be null (no errands then); both must outlive the recorder.
  BalanceRecorder(platform::Engine& engine, const AutoplayBot* bot);

  /// Call after every engine.Frame.
  void AfterFrame();
  /// Takes a last sample, closes the bot's errand, and returns the record.
  const BalanceRecord& Finish();

 private:
  struct Watched {
    platform::Ref<BuildingController> building;
    bool shown = false;
    long long price = 0;
  };

  void Sample();
  void FindBuildings(const platform::Scene& scene);
  void LookForPurchases();
  void LookForUpgrades(bool first);
  void TrackErrand();
  void Buy(BalancePurchase::Kind kind, const std::string& what, long long price);

  platform::Engine& engine_;
  const AutoplayBot* bot_;
  BalanceRecord record_;
  double nextSample_ = 0.0;
  const platform::Scene* scene_ = nullptr;
  std::vector<Watched> buildings_;
  std::vector<bool> hired_;     ///< by roster entry, at the previous sample
  std::vector<bool> unlocked_;  ///< by catalogue entry, at the previous sample
  std::vector<int> upgraded_;   ///< level by upgrade row, at the previous sample
  int errand_ = 0;              ///< AutoplayBot::Errand, as an int to keep the bot's header out of this one
  double errandSince_ = 0.0;
};
