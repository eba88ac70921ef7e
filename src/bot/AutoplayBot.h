#pragma once
// The autoplay bot: plays the game through the joystick's pointer events, as a finger would. It looks at the store
// a few times a second and picks an errand: buy the cheapest building on offer that the balance covers, serve a
// waiting customer a carried product, fetch products of the kind most wanted at that kind's product counter, or
// collect the money lying on the floor; then it walks there (BotSteering) and stays until the errand is done.
// Between errands it claims the daily sign-in and receives finished daily tasks through their dialogs (BotRewards).
//
//   AutoplayBot bot(engine);
//   for (...) { bot.BeforeFrame(); engine.Frame(1.f / 60.f); }
//
// It reads the game's state freely but acts only through engine.input, so long runs exercise the real input path.
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bot/BotAdWatcher.h"
#include "bot/BotDialogs.h"
#include "bot/BotPurchases.h"
#include "bot/BotRewardedAds.h"
#include "bot/BotRewards.h"
#include "bot/BotSteering.h"
#include "bot/JoystickDriver.h"
#include "bot/MeshReach.h"
#include "core/Config.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Engine;
class Scene;
class SceneObject;
}  // namespace platform
class BuildingController;
class CommodityCounter;
class Customer;
class Waiter;

class AutoplayBot {
 public:
  /// Seconds of game time between two looks at the store while an errand is under way, and between two searches
  /// for its fixed parts.
  static constexpr float SurveySeconds = 0.25f;
  static constexpr float FixtureSeconds = 10.f;
  /// An errand given up after this many seconds, whatever it is.
  static constexpr float ErrandSeconds = 25.f;
  /// Products the bot carries at most.
  static constexpr int MaxCarried = 6;
  /// Seconds the bot waits next to a customer for the hand-over.
  static constexpr float ServePatience = 5.f;

  enum class Errand { Idle, Buy, Serve, Fetch, Collect, Purchase };

  explicit AutoplayBot(platform::Engine& engine);

  /// Looks at the game and queues this frame's pointer events; call it before every engine.Frame.
  void BeforeFrame();
  /// Drops the errand and lifts the finger (the shop keeper stops); the next BeforeFrame plays on.
  void Release();

  Errand errand() const { return goal_.errand; }
  /// What the current errand is about: the building, customer, product counter or money pile (nullptr when idle).
  /// Game seconds when, for the first time, nothing was left to buy: no building not shown or on offer, no waiter
  /// for hire and no kind locked; negative before that.
  double allBoughtAt() const { return allBoughtAt_; }
  /// The game second at which, everything bought, the last upgrade level was bought too; negative before.
  double allUpgradedAt() const { return allUpgradedAt_; }
  /// Errands finished, and given up, of each kind.
  int done(Errand e) const;
  int givenUp() const { return givenUp_; }
  int stuckCount() const { return steering_.stuckCount(); }
  const BotDialogs& dialogs() const { return dialogs_; }
  int adsClosed() const { return ads_.closed(); }
  int rewardedAdsTapped() const { return rewarded_.tapped(); }

 private:
  struct Goal {
    Errand errand = Errand::Idle;
    platform::Ref<platform::SceneObject> target;  ///< the building, customer, product counter or money pile
    CommodityType kind = CommodityType::NONE;     ///< Fetch: the kind to take
    int wanted = 0;                               ///< Fetch: carried products of that kind to reach
    double since = 0.0;                           ///< when the errand began
    double arrivedAt = -1.0;                      ///< when the player got there
    int lastCost = 0;                             ///< Buy: the price last seen
    double lastPaymentAt = 0.0;                   ///< Buy: when the price last fell
    bool leaveFirst = false;                      ///< Buy: step off the trigger before stepping on again
    std::optional<BotPurchases::Offer> offer;     ///< Purchase: the waiter or kind bought through its dialog
  };

  /// What the bot sees of the store, taken at each survey.
  struct View {
    std::vector<BuildingController*> onOffer;
    std::vector<Customer*> waiting;  ///< waiting for goods and not about to get them from a waiter
    std::map<CommodityType, CommodityCounter*> counters;
    std::vector<platform::SceneObject*> money;  ///< piles on the floor the shop keeper can reach
    std::int64_t floorMoney = 0;  ///< wide, so that adding it to a balance near the 32-bit limit cannot overflow
    int buildings = 0;
    int unbought = 0;  ///< not shown or on offer
  };

  /// The store's fixed parts (buildings, product counters, waiters), found once per scene.
  struct Fixtures {
    const platform::Scene* scene = nullptr;
    std::vector<platform::Ref<BuildingController>> buildings;
    std::vector<platform::Ref<CommodityCounter>> counters;
    std::vector<platform::Ref<Waiter>> waiters;
  };

  void FindFixtures();
  void Survey();
  void SurveyMoney();
  void Choose();
  bool ChooseBuy(int gold);
  bool ChooseServe(const std::map<CommodityType, int>& carried);
  bool ChooseCollect(bool onlyIfUrgent, int gold);
  bool ChooseFetch(const std::map<CommodityType, int>& carried, int carriedCount);
  void Begin(Errand errand, platform::SceneObject* target);
  void Finish(bool givenUp = false);

  /// One frame of the current errand; false once it is over.
  bool Pursue();
  bool PursueBuy();
  bool PursueServe();
  bool PursueFetch();
  bool PursueCollect();

  std::map<CommodityType, int> Carried() const;
  platform::Vec3 PlayerPosition() const;
  /// The shop keeper's centre stands inside `building`'s pay trigger or, without one, the first trigger collider of
  /// `object`.
  bool PlayerInside(const platform::SceneObject& object, const BuildingController* building) const;
  double Now() const;

  platform::Engine& engine_;
  JoystickDriver stick_;
  BotAdWatcher ads_;
  BotRewardedAds rewarded_;
  BotSteering steering_;
  BotDialogs dialogs_;
  BotRewards rewards_;
  MeshReach moneyReach_{BotSteering::MeshTolerance};
  BotPurchases purchases_;
  Fixtures fixtures_;
  View view_;
  Goal goal_;
  double nextSurvey_ = 0.0;
  double nextFixtureSearch_ = 0.0;
  double allBoughtAt_ = -1.0;
  double allUpgradedAt_ = -1.0;
  std::map<Errand, int> done_;
  int givenUp_ = 0;
};

/// {"allBoughtAt": seconds or null, "errands": {"Buy": n, "Serve": n, "Fetch": n, "Collect": n, "Purchase": n},
/// "givenUp": n, "stuck": n}: what the bot did, for the headless summary.
nlohmann::json AutoplaySummary(const AutoplayBot& bot);
