/*
 * Picks a goal for the player and fades an arrow and a floor spot in and out to lead there. Start
 * collects the buildings, product counters and renderers once; from then on Update drives
 * everything. About every quarter second of game time it has Look copy the game's state into a
 * plain snapshot, from which ChooseGuideTarget picks a target without touching the scene. Between
 * looks the stored target, the idle time and the heading still decide each frame whether
 * visibility rises or falls, and Place and Tint apply the result. The private helpers rely on
 * Update having checked that a player exists.
 */
#include "ui/NextGoalGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/GameManager.h"
#include "customers/Customer.h"
#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "player/Commodity.h"
#include "player/Player.h"
#include "settings/SettingManager.h"
#include "store/BuildingController.h"
#include "store/CommodityCounter.h"

using platform::FlatDistance;
using platform::Vec3;

namespace {

// How often the guide looks at the store again, seconds of game time: goals change at a walking pace.
constexpr double kLookSeconds = 0.25;
// The shop keeper takes products standing this far in front (−z) of a product counter's middle, in its trigger.
constexpr float kCounterFront = 1.3f;
// Heading within about 35 degrees of the goal counts as walking towards it.
constexpr float kOnTheWayCosine = 0.82f;

// The item of `items` nearest to `from` on the floor that `accept` takes, or nullptr.
template <class T, class Accept>
const T* Nearest(const std::vector<T>& items, Vec3 from, Vec3 T::*at, Accept accept) {
  const T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const T& item : items) {
    if (!accept(item)) continue;
    const float d = FlatDistance(from, item.*at);
    // The strict comparison keeps the earlier of two items at equal distance.
    if (d < bestDistance) best = &item, bestDistance = d;
  }
  return best;
}

// Where the shop keeper stands to pay for `building`: the middle of its pay trigger, else the building itself.
Vec3 PadOf(const BuildingController& building) {
  if (!building.trigger) return building.transform().position();
  const platform::Shape shape = building.trigger->WorldShape();
  return (shape.min + shape.max) * 0.5f;
}

bool Carries(const GuideSnapshot& s, CommodityType kind) {
  return std::find(s.carried.begin(), s.carried.end(), kind) != s.carried.end();
}

const GuideSnapshot::Counter* OpenCounter(const GuideSnapshot& s, CommodityType kind) {
  const auto it = std::find_if(s.counters.begin(), s.counters.end(), [&](const auto& c) { return c.kind == kind; });
  return it == s.counters.end() ? nullptr : &*it;
}

using Wanting = GuideSnapshot::Wanting;

std::optional<GuideTarget> Serve(const GuideSnapshot& s) {
  const Wanting* w = Nearest(s.waiting, s.player, &Wanting::at, [&](const Wanting& w) { return Carries(s, w.kind); });
  if (!w) return std::nullopt;
  return GuideTarget{GuideGoal::Serve, w->at};
}

std::optional<GuideTarget> Collect(const GuideSnapshot& s) {
  // Needed before the search: on an empty list min_element returns the end, which must not be
  // dereferenced.
  if (s.money.empty()) return std::nullopt;
  const auto nearest = std::min_element(s.money.begin(), s.money.end(), [&](Vec3 a, Vec3 b) {
    return FlatDistance(s.player, a) < FlatDistance(s.player, b);
  });
  return GuideTarget{GuideGoal::Collect, *nearest};
}

std::optional<GuideTarget> Buy(const GuideSnapshot& s) {
  // With 100 gold and offers at 120, 80 and 80, the first 80 wins: 120 is not covered and the
  // second 80 is not cheaper.
  const GuideSnapshot::Offer* cheapest = nullptr;
  for (const auto& offer : s.onOffer)
    if (offer.cost <= s.gold && (!cheapest || offer.cost < cheapest->cost)) cheapest = &offer;
  if (!cheapest) return std::nullopt;
  return GuideTarget{GuideGoal::Buy, cheapest->at};
}

std::optional<GuideTarget> Fetch(const GuideSnapshot& s) {
  // A customer whose product has no open counter is passed over, so a farther one may be chosen.
  // The same filter guarantees that the OpenCounter lookup below finds something.
  const Wanting* w =
      Nearest(s.waiting, s.player, &Wanting::at, [&](const Wanting& w) { return OpenCounter(s, w.kind) != nullptr; });
  if (!w) return std::nullopt;
  return GuideTarget{GuideGoal::Fetch, OpenCounter(s, w->kind)->at};
}

}  // namespace

GuideTarget ChooseGuideTarget(const GuideSnapshot& s) {
  // The list order is the precedence: the first rule that yields a target ends the search.
  for (auto rule : {Serve, Collect, Buy, Fetch})
    if (std::optional<GuideTarget> target = rule(s)) return *target;
  return {};
}

void NextGoalGuide::Start() {
  for (const auto& root : gameObject().scene()->roots()) {
    for (BuildingController* b : root->GetComponentsInChildren<BuildingController>(true))
      buildings_.emplace_back(b);
    for (CommodityCounter* c : root->GetComponentsInChildren<CommodityCounter>(true)) counters_.emplace_back(c);
  }
  // The content's alpha is saved before the first Tint, which writes 0 over it because visibility_
  // starts at 0.
  for (const auto* part : {arrow.get(), spot.get()})
    if (part)
      for (platform::MeshRenderer* r : part->GetComponentsInChildren<platform::MeshRenderer>(true))
        tinted_.push_back({platform::Ref<platform::MeshRenderer>(r), r->color.w});
  Tint();
}

void NextGoalGuide::Update() {
  const Player* player = Player::Instance();
  if (!player) return;
  const platform::Time& time = engine().time;
  // Any movement clears the idle time, so idleSeconds has to pass in one unbroken stop.
  idle_ = player->isMove ? 0.f : idle_ + time.deltaTime;
  if (time.time >= nextLook_) {
    nextLook_ = time.time + kLookSeconds;
    target_ = ChooseGuideTarget(Look());
  }
  // A frame of 0.035 s with a fade of 0.35 s moves visibility by 0.1; a fade time of zero or less
  // switches in one frame.
  const float step = fadeSeconds > 0.f ? time.deltaTime / fadeSeconds : 1.f;
  visibility_ = std::clamp(visibility_ + (Wanted() ? step : -step), 0.f, 1.f);
  // Hidden, the arrow and the spot are inactive: placing them waits until they show again.
  if (visibility_ > 0.f) Place();
  Tint();
}

GuideSnapshot NextGoalGuide::Look() const {
  GuideSnapshot s;
  const Player& player = *Player::Instance();
  s.player = player.transform().position();
  for (const auto& product : player.commodityList)
    if (const Commodity* commodity = product ? product->GetComponent<Commodity>() : nullptr)
      s.carried.push_back(commodity->type);
  const platform::Scene& scene = *gameObject().scene();
  for (platform::SceneObject* o : scene.FindWithTag("Customer"))
    if (const Customer* c = o->activeInHierarchy() ? o->GetComponent<Customer>() : nullptr)
      if (c->CustomerStates() == CustomerStates::WaitingGoods)
        s.waiting.push_back({o->transform().position(), c->CommodityType()});
  for (platform::SceneObject* o : scene.FindWithTag("GroundMoney"))
    if (o->activeInHierarchy()) s.money.push_back(o->transform().position());
  // Only active counters count as open. The standing point is given in the counter's own space, so
  // it turns with the counter.
  for (const auto& counter : counters_)
    if (counter && counter->gameObject().activeInHierarchy())
      s.counters.push_back({counter->transform().TransformPoint({0.f, 0.f, -kCounterFront}), counter->CommodityType()});
  for (const auto& building : buildings_)
    if (building && building->States() == BuildingStates::NeedGold)
      s.onOffer.push_back({PadOf(*building), building->RequireCost()});
  if (const GameManager* game = GameManager::Instance()) s.gold = game->GoldCoinNum();
  return s;
}

bool NextGoalGuide::Wanted() const {
  if (target_.goal == GuideGoal::None) return false;
  if (const SettingManager* settings = SettingManager::Instance(); settings && !settings->IsOpenGuide()) return false;
  if (OnTheWay()) return false;
  return BoughtBuildings() < experiencedBuildings || idle_ >= idleSeconds;
}

bool NextGoalGuide::OnTheWay() const {
  const Player& player = *Player::Instance();
  const Vec3 at = player.transform().position();
  // Tested before movement, so standing still at the goal also hides the guide.
  if (FlatDistance(at, target_.at) <= arrivedDistance) return true;
  if (!player.isMove) return false;
  const platform::Vec2 toGoal = platform::Flat(target_.at - at);
  const platform::Vec2 heading = platform::Flat(player.transform().forward());
  // The cosine is 1 straight ahead and about 0.71 at 45 degrees, which is below the limit and does
  // not count as on the way.
  return glm::dot(glm::normalize(toGoal), glm::normalize(heading)) >= kOnTheWayCosine;
}

int NextGoalGuide::BoughtBuildings() const {
  return int(std::count_if(buildings_.begin(), buildings_.end(),
                           [](const auto& b) { return b && b->States() == BuildingStates::Show; }));
}

void NextGoalGuide::Place() {
  const Vec3 at = Player::Instance()->transform().position();
  const platform::Vec2 flat = platform::Flat(target_.at - at);
  // Right at the goal the direction has no length and cannot be normalised, so a fixed one takes
  // its place.
  const Vec3 toGoal = glm::length(flat) < 1e-3f ? platform::kForward : glm::normalize(Vec3(flat.x, 0.f, flat.y));
  if (arrow) {
    arrow->transform().SetPosition(Vec3(at.x, 0.f, at.z) + toGoal * arrowDistance);
    arrow->transform().SetRotation(platform::LookRotation(toGoal));
  }
  if (spot) {
    spot->transform().SetPosition({target_.at.x, 0.f, target_.at.z});
    // A slow pulse draws the eye to the spot.
    const float pulse = 1.f + 0.12f * std::sin(float(engine().time.time) * 5.f);
    // The factor swings between 0.88 and 1.12 about every 1.26 seconds, and only across the floor.
    spot->transform().SetLocalScale(Vec3(pulse, 1.f, pulse));
  }
}

void NextGoalGuide::Tint() {
  const bool shown = visibility_ > 0.f;
  if (arrow) arrow->SetActive(shown);
  if (spot) spot->SetActive(shown);
  // Starting from the saved alpha, not the current one, keeps repeated fades from wearing it down:
  // 0.8 at half visibility gives 0.4 each time.
  for (Tinted& t : tinted_)
    if (t.renderer) t.renderer->color.w = t.alpha * visibility_;
}
