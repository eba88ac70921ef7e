/*
 * Plays the game through the joystick, one decision per frame. BeforeFrame first lets the ad,
 * purchase, reward and dialog helpers claim the frame; otherwise it refreshes view_ (what the
 * store offers and needs) at intervals, picks an errand into goal_ when none is running, and
 * pursues it by steering. The Choose functions read view_ and fill goal_ through Begin; the Pursue
 * functions check the live objects again and return false when the errand is over, upon which
 * Finish clears goal_ and asks for a fresh survey.
 */
#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "bot/BotTriggers.h"
#include "core/GameManager.h"
#include "customers/Customer.h"
#include "progress/UpgradeManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shape.h"
#include "player/Commodity.h"
#include "player/Player.h"
#include "player/Price.h"
#include "staff/Waiter.h"
#include "store/BuildingController.h"
#include "store/CommodityCounter.h"

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

using platform::FlatDistance;

namespace {

/// The trigger the shop keeper stands in: a building's own, else the first trigger collider of the object.
const platform::Collider* TriggerOf(const SceneObject& object, const BuildingController* building) {
  // The building may be null, as it is for counters, which then use their first trigger.
  if (building && building->trigger) return building->trigger.get();
  return FirstTrigger(object);
}

/// The first customer of a waiter that has set off for its product: the shop keeper need not serve it.
const SceneObject* CoveredBy(const Waiter& waiter) {
  // Just the front customer counts as covered; others in the waiter's queue remain open to the
  // shop keeper.
  const bool fetching = waiter.waiterStates == WaiterStates::TakeCargo ||
                        waiter.waiterStates == WaiterStates::TakeCargoIng ||
                        waiter.waiterStates == WaiterStates::DeliverGoods;
  return fetching && !waiter.Customers().empty() ? waiter.Customers().front().get() : nullptr;
}

template <class T>
T* Nearest(const std::vector<T*>& items, Vec3 from) {
  // Gives null for an empty list. The comparison is strict, so of two items equally far away the
  // earlier one wins; the items themselves must not be null.
  T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (T* item : items) {
    const float d = FlatDistance(item->transform().position(), from);
    if (d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// ads_ and steering_ share the one stick_, and purchases_ walks through the same steering_.
// Members are constructed in the order the class declares them, whatever the order written here.
AutoplayBot::AutoplayBot(platform::Engine& engine)
    : engine_(engine),
      stick_(engine),
      ads_(engine, stick_),
      rewarded_(engine),
      steering_(engine, stick_),
      dialogs_(engine),
      rewards_(engine),
      purchases_(engine, steering_) {}

void AutoplayBot::BeforeFrame() {
  if (!Player::Instance() || !GameManager::Instance() || !engine_.activeScene()) return;
  if (ads_.BeforeFrame()) {
    steering_.Stop();  // a full-screen ad covers the game; the errand goes on afterwards
    return;
  }
  if (rewarded_.BeforeFrame()) return;
  // The current offer is passed along when the errand is a purchase, null otherwise.
  if (purchases_.Handle(goal_.offer ? &*goal_.offer : nullptr)) return;
  if (rewards_.BeforeFrame() || dialogs_.BeforeFrame()) {
    steering_.Stop();  // nothing steers under an open dialog; the errand goes on afterwards
    return;
  }
  if (Now() >= nextSurvey_) {
    Survey();
    nextSurvey_ = Now() + SurveySeconds;
  }
  if (goal_.errand == Errand::Idle) Choose();
  // The age is counted from Begin and is not set back when a check above takes the frame, so game
  // time that passes there uses up the errand's allowance too.
  if (goal_.errand != Errand::Idle && Now() - goal_.since > ErrandSeconds) {
    Finish(true);
    return;
  }
  // Pursue answers false both when the errand is complete and when its target has gone or changed;
  // either way the next frame surveys and chooses anew.
  if (!Pursue()) Finish();
}

int AutoplayBot::done(Errand e) const {
  // Looked up with find because operator[] would insert an entry and cannot be used in a const
  // method; an errand never counted reads as 0.
  const auto it = done_.find(e);
  return it == done_.end() ? 0 : it->second;
}

// --- Looking at the store ------------------------------------------------------------------------------------

void AutoplayBot::FindFixtures() {
  fixtures_ = Fixtures{};
  // Remembered so that Survey notices a change of scene and searches again at once, without
  // waiting for the interval.
  fixtures_.scene = engine_.activeScene();
  engine_.activeScene()->ForEachActiveComponent([&](platform::Component& c) {
    if (auto* building = platform::ComponentCast<BuildingController>(&c))
      fixtures_.buildings.emplace_back(building);
    else if (auto* counter = platform::ComponentCast<CommodityCounter>(&c))
      fixtures_.counters.emplace_back(counter);
    else if (auto* waiter = platform::ComponentCast<Waiter>(&c))
      fixtures_.waiters.emplace_back(waiter);
  });
}

void AutoplayBot::Survey() {
  // Waiters hired later and counters of kinds unlocked later were inactive when the fixtures were found.
  if (fixtures_.scene != engine_.activeScene() || Now() >= nextFixtureSearch_) {
    FindFixtures();
    nextFixtureSearch_ = Now() + FixtureSeconds;
  }
  view_ = View{};
  for (const auto& building : fixtures_.buildings) {
    // The fixtures outlive several surveys, so a reference may have gone empty since the search.
    if (!building) continue;
    ++view_.buildings;
    // Everything not yet shown counts as unbought, but only a building that asks for gold and has
    // a registered trigger can be walked onto and paid for now.
    if (building->States() != BuildingStates::Show) ++view_.unbought;
    const platform::Collider* trigger = TriggerOf(building->gameObject(), building.get());
    if (building->States() == BuildingStates::NeedGold && trigger && trigger->registered())
      view_.onOffer.push_back(building.get());
  }
  // The map keeps one counter per kind, the first found; emplace ignores later ones.
  for (const auto& counter : fixtures_.counters)
    if (counter && counter->isActiveAndEnabled()) view_.counters.emplace(counter->CommodityType(), counter.get());
  // Gathered before the customers are looked at, so those a waiter is already fetching for can be
  // left out of view_.waiting.
  std::vector<const SceneObject*> covered;
  for (const auto& waiter : fixtures_.waiters)
    if (waiter && waiter->isActiveAndEnabled())
      if (const SceneObject* first = CoveredBy(*waiter)) covered.push_back(first);
  for (SceneObject* o : engine_.activeScene()->FindWithTag("Customer")) {
    Customer* customer = o->GetComponent<Customer>();
    if (!customer || customer->CustomerStates() != CustomerStates::WaitingGoods) continue;
    if (customer->CommodityType() == CommodityType::NONE || std::ranges::find(covered, o) != covered.end()) continue;
    view_.waiting.push_back(customer);
  }
  SurveyMoney();
  view_.unbought += purchases_.Unbought();
  // Both times are stamped once, a negative value meaning not yet. The buildings test keeps a
  // scene without any from counting as fully bought, and the upgrades are looked at only after
  // everything is bought.
  if (view_.buildings > 0 && view_.unbought == 0 && allBoughtAt_ < 0.0) allBoughtAt_ = Now();
  if (allBoughtAt_ >= 0.0 && allUpgradedAt_ < 0.0 && UpgradeManager::Instance() && UpgradeManager::Instance()->AllBought())
    allUpgradedAt_ = Now();
}

// Dropped money lies under the game manager's loose-object parent.
void AutoplayBot::SurveyMoney() {
  const SceneObject* loose = GameManager::Instance()->Content();
  if (!loose) return;
  const auto& nav = engine_.System<platform::Navigation>();
  for (const auto& child : loose->children()) {
    SceneObject* pile = child.get();
    if (!pile->activeSelf() || !pile->CompareTag("GroundMoney")) continue;
    // A pile out of reach is neither a target nor part of floorMoney, so it cannot make collecting
    // look urgent.
    if (!moneyReach_.Reaches(nav, *pile)) continue;
    view_.money.push_back(pile);
    if (const Price* price = pile->GetComponent<Price>()) view_.floorMoney += price->price;
  }
}

// --- Choosing an errand ----------------------------------------------------------------------------------------

void AutoplayBot::Choose() {
  const int gold = GameManager::Instance()->GoldCoinNum();
  const std::map<CommodityType, int> carried = Carried();
  int carriedCount = 0;
  for (const auto& [kind, n] : carried) carriedCount += n;
  // The order is the priority: buy, serve, collect urgent money, fetch, collect the rest. Each
  // call begins its errand when it returns true, and the short circuit keeps the later ones from
  // replacing it.
  if (ChooseBuy(gold) || ChooseServe(carried) || ChooseCollect(true, gold) || ChooseFetch(carried, carriedCount) ||
      ChooseCollect(false, gold))
    return;
  // The goal stays Idle, so the choice is tried again next frame.
  steering_.Stop();
}

bool AutoplayBot::ChooseBuy(int gold) {
  if (gold < 1) return false;
  BuildingController* best = nullptr;
  // Picks the cheapest building the balance covers in full.
  for (BuildingController* b : view_.onOffer)
    if (b->RequireCost() <= gold && (!best || b->RequireCost() < best->RequireCost())) best = b;
  const auto offer = purchases_.Cheapest(view_.onOffer.empty());
  // The offer must be strictly cheaper than the building. With 100 gold and a building at 80, an
  // offer at 60 is taken, while one at 80 loses to the building.
  if (offer && offer->price <= gold && (!best || offer->price < best->RequireCost())) {
    Begin(Errand::Purchase, offer->pad.get());
    // Set after Begin, which wipes the whole goal; the same holds for the fields set after Begin
    // below.
    goal_.offer = offer;
    return true;
  }
  if (!best) return false;
  Begin(Errand::Buy, &best->gameObject());
  goal_.lastCost = best->RequireCost();
  // Standing on the trigger already would start no payment, so PursueBuy has to step off first.
  goal_.leaveFirst = PlayerInside(best->gameObject(), best);
  return true;
}

bool AutoplayBot::ChooseServe(const std::map<CommodityType, int>& carried) {
  std::vector<Customer*> servable;
  // Carried holds no entry for a kind with no products, so contains means at least one in hand.
  for (Customer* c : view_.waiting)
    if (carried.contains(c->CommodityType())) servable.push_back(c);
  Customer* nearest = Nearest(servable, PlayerPosition());
  if (!nearest) return false;
  Begin(Errand::Serve, &nearest->gameObject());
  goal_.kind = nearest->CommodityType();
  return true;
}

// Money is worth a walk at once when it would pay for a building on offer, or when much of it lies about.
bool AutoplayBot::ChooseCollect(bool onlyIfUrgent, int gold) {
  if (view_.money.empty()) return false;
  if (onlyIfUrgent) {
    bool pays = view_.money.size() >= 12;
    // The sum is widened to 64 bits so a large balance cannot overflow an int. With 70 gold and 40
    // on the floor, a building at 100 makes the money urgent, since 100 is not above 110.
    for (const BuildingController* b : view_.onOffer) pays |= b->RequireCost() <= std::int64_t(gold) + view_.floorMoney;
    if (!pays) return false;
  }
  SceneObject* pile = Nearest(view_.money, PlayerPosition());
  Begin(Errand::Collect, pile);
  return true;
}

bool AutoplayBot::ChooseFetch(const std::map<CommodityType, int>& carried, int carriedCount) {
  if (carriedCount >= MaxCarried) return false;
  std::map<CommodityType, int> demand;
  for (const Customer* c : view_.waiting) ++demand[c->CommodityType()];
  CommodityType kind = CommodityType::NONE;
  int most = 0;
  for (const auto& [k, n] : demand) {
    const auto have = carried.find(k);
    // What waiting customers want less what is already in hand: three customers and one product
    // carried leave two missing. Starting from most = 0 skips kinds already covered, and kinds
    // without an active counter are passed over.
    const int missing = n - (have == carried.end() ? 0 : have->second);
    if (missing > most && view_.counters.contains(k)) {
      kind = k;
      most = missing;
    }
  }
  if (kind == CommodityType::NONE) return false;
  Begin(Errand::Fetch, &view_.counters.at(kind)->gameObject());
  goal_.kind = kind;
  // The wanted figure is a total to hold, not an amount to add, because PursueFetch compares it
  // with the full count of the kind. With one held, two missing and room for three more it is 1 +
  // 3 = 4; with room for just one it is 2.
  const auto have = carried.find(kind);
  // One more than is wanted now: the next customer of the kind is usually on the way.
  goal_.wanted = (have == carried.end() ? 0 : have->second) + std::min(most + 1, MaxCarried - carriedCount);
  return true;
}

void AutoplayBot::Begin(Errand errand, SceneObject* target) {
  goal_ = Goal{};
  goal_.errand = errand;
  goal_.target.Reset(target);
  goal_.since = Now();
}

void AutoplayBot::Release() {
  // Drops the errand without counting it as done or given up, and leaves the survey time as it is.
  goal_ = Goal{};
  steering_.Stop();
}

void AutoplayBot::Finish(bool givenUp) {
  // Counted before goal_ is wiped, as the errand is the key into done_.
  if (givenUp)
    ++givenUp_;
  else if (goal_.errand != Errand::Idle)
    ++done_[goal_.errand];
  goal_ = Goal{};
  steering_.Stop();
  nextSurvey_ = Now();  // look again before choosing the next errand
}

// --- Doing it --------------------------------------------------------------------------------------------------

bool AutoplayBot::Pursue() {
  // The target can be destroyed in mid-errand; this check is what lets the Pursue functions below
  // dereference it.
  if (goal_.errand != Errand::Idle && !goal_.target) return false;
  switch (goal_.errand) {
    case Errand::Idle:
      // True, so that idling does not run through Finish and force a survey every frame.
      return true;
    case Errand::Buy:
      return PursueBuy();
    case Errand::Serve:
      return PursueServe();
    case Errand::Fetch:
      return PursueFetch();
    case Errand::Collect:
      return PursueCollect();
    case Errand::Purchase:
      return purchases_.Pursue(*goal_.offer);
  }
  return false;
}

bool AutoplayBot::PursueBuy() {
  const BuildingController* building = goal_.target->GetComponent<BuildingController>();
  // Leaving NeedGold ends the errand, which is how a completed purchase shows.
  if (!building || building->States() != BuildingStates::NeedGold) return false;
  const platform::Collider* trigger = TriggerOf(*goal_.target, building);
  if (!trigger || !trigger->registered()) return false;
  const bool inside = PlayerInside(*goal_.target, building);
  const Vec3 centre = TriggerCentre(*trigger, PlayerPosition().y);
  if (goal_.leaveFirst) {
    // Payment starts only on stepping on: off the trigger, away from its centre, then back.
    Vec3 away = PlayerPosition() - centre;
    away.y = 0.f;
    // Standing almost exactly on the centre gives no direction, and normalising a zero vector
    // would give NaN, so a fixed direction is used.
    if (glm::length(away) < 0.1f) away = {0.f, 0.f, -1.f};
    const Vec3 outside = centre + glm::normalize(away) * 4.f;
    // This frame still walks outward; the next one heads for the centre.
    if (!inside) goal_.leaveFirst = false;
    steering_.WalkTo(outside, 0.3f);
    return true;
  }
  if (!inside) {
    steering_.WalkTo(centre, 0.2f);
    return true;
  }
  steering_.Stop();
  if (goal_.arrivedAt < 0.0) {
    // Starting the payment clock on arrival gives the first payment the same 1.5 seconds as later
    // ones.
    goal_.arrivedAt = goal_.lastPaymentAt = Now();
    goal_.lastCost = building->RequireCost();
  }
  // A changed cost is taken as the sign that a payment went through.
  if (building->RequireCost() != goal_.lastCost) {
    goal_.lastCost = building->RequireCost();
    goal_.lastPaymentAt = Now();
  }
  // Nothing paid for a while: the balance ran out, or the trigger never saw the step on; try again from outside.
  if (Now() - goal_.lastPaymentAt > 1.5) {
    // Too little gold for the rest ends the errand; with enough, the bot steps off and on again,
    // and the negative arrivedAt makes the clocks restart on the next arrival.
    if (GameManager::Instance()->GoldCoinNum() < building->RequireCost()) return false;
    goal_.leaveFirst = true;
    goal_.arrivedAt = -1.0;
  }
  return true;
}

bool AutoplayBot::PursueServe() {
  const Customer* customer = goal_.target->GetComponent<Customer>();
  if (!customer || customer->CustomerStates() != CustomerStates::WaitingGoods) return false;
  // The product may have been handed to someone else on the way.
  if (!Carried().contains(goal_.kind)) return false;
  const Player& player = *Player::Instance();
  // Stops a little inside the serving radius but never aims closer than 0.5: a radius of 2 gives
  // 1.2, a radius of 1 gives 0.5.
  if (steering_.WalkTo(customer->transform().position(), std::max(player.serveRadius - 0.8f, 0.5f))) {
    if (goal_.arrivedAt < 0.0) goal_.arrivedAt = Now();
    // A neighbour still checking its product ends the shop keeper's look for customers, until it leaves.
    if (Now() - goal_.arrivedAt > ServePatience) return false;
  }
  return true;
}

bool AutoplayBot::PursueFetch() {
  const std::map<CommodityType, int> carried = Carried();
  const auto have = carried.find(goal_.kind);
  const int count = have == carried.end() ? 0 : have->second;
  if (count >= goal_.wanted) return false;
  if (!PlayerInside(*goal_.target, nullptr)) {
    // The LightCircle child is preferred as the place to stand; the trigger's centre is the
    // fallback, and with neither the errand ends.
    const SceneObject* spot = goal_.target->Find("LightCircle");
    const platform::Collider* trigger = TriggerOf(*goal_.target, nullptr);
    if (!spot && !trigger) return false;
    const Vec3 at = spot ? spot->transform().position() : TriggerCentre(*trigger, PlayerPosition().y);
    steering_.WalkTo(at, 0.2f);
    return true;
  }
  steering_.Stop();
  if (goal_.arrivedAt < 0.0) goal_.arrivedAt = Now();
  const double patience = CommodityCounter::ProgressTime * double(goal_.wanted - count) + 1.5;
  return Now() - goal_.arrivedAt <= patience;
}

bool AutoplayBot::PursueCollect() {
  const SceneObject& pile = *goal_.target;
  // A pile that was picked up may be hidden or lose its tag instead of being destroyed, so the
  // target check in Pursue is not enough.
  if (!pile.activeInHierarchy() || !pile.CompareTag("GroundMoney")) return false;
  if (steering_.WalkTo(pile.transform().position(), 1.f)) {
    if (goal_.arrivedAt < 0.0) goal_.arrivedAt = Now();
    // A pile still lying there after a second within reach is left, so the bot does not wait out
    // the whole errand limit.
    if (Now() - goal_.arrivedAt > 1.0) return false;
  }
  return true;
}

// --- Small helpers -----------------------------------------------------------------------------------------------

std::map<CommodityType, int> AutoplayBot::Carried() const {
  std::map<CommodityType, int> carried;
  for (const auto& product : Player::Instance()->commodityList)
    if (product)
      if (const Commodity* commodity = product->GetComponent<Commodity>()) ++carried[commodity->type];
  return carried;
}

Vec3 AutoplayBot::PlayerPosition() const { return Player::Instance()->transform().position(); }

bool AutoplayBot::PlayerInside(const SceneObject& object, const BuildingController* building) const {
  const platform::Collider* trigger = TriggerOf(object, building);
  return trigger && StandsIn(PlayerPosition(), *trigger);
}

// Game time, which the errand, survey and payment clocks all share.
double AutoplayBot::Now() const { return engine_.time.time; }

nlohmann::json AutoplaySummary(const AutoplayBot& bot) {
  using E = AutoplayBot::Errand;
  nlohmann::json j;
  // Rounded to a tenth of a second: 123.46 becomes 1234.6, then 1235, then 123.5. A time never
  // reached is written as null, not as its negative marker.
  const double boughtAt = std::round(bot.allBoughtAt() * 10.0) / 10.0;
  j["allBoughtAt"] = bot.allBoughtAt() < 0.0 ? nlohmann::json() : nlohmann::json(boughtAt);
  j["allUpgradedAt"] = bot.allUpgradedAt() < 0.0 ? nlohmann::json()
                                                  : nlohmann::json(std::round(bot.allUpgradedAt() * 10.0) / 10.0);
  j["errands"] = {{"Buy", bot.done(E::Buy)}, {"Serve", bot.done(E::Serve)}, {"Fetch", bot.done(E::Fetch)},
                  {"Collect", bot.done(E::Collect)}, {"Purchase", bot.done(E::Purchase)}};
  j["givenUp"] = bot.givenUp();
  j["stuck"] = bot.stuckCount();
  j["dialogs"] = {{"visits", bot.dialogs().visits()}, {"straysClosed", bot.dialogs().straysClosed()}};
  j["adsClosed"] = bot.adsClosed();
  j["rewardedAdsTapped"] = bot.rewardedAdsTapped();
  return j;
}
