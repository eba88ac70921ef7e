#pragma once
// The guide to the next goal: an arrow on the floor at the shop keeper's feet and a glowing spot on the floor at
// what to do next, for a player who does not yet know the loop. In order of precedence it leads to
//   1. the nearest waiting customer who wants a product the shop keeper carries;
//   2. the nearest money on the floor;
//   3. the cheapest building on offer, once the balance covers its price;
//   4. the product counter of the kind that the nearest waiting customer wants;
// and to nothing when none of these applies. It fades out while the shop keeper walks towards the goal or stands
// at it, and fades in again when he stops or turns away. Once the store has `experiencedBuildings` bought, it
// shows only after the shop keeper has stood idle for `idleSeconds`. The settings' guide switch turns it off.
// It reads the game's state and changes none of it.
//
// Content: `arrow` points along its local +z and lies on the floor; `spot` lies on the floor at the goal. Their
// primitives fade together (the colours of the content are the fully shown ones).
#include <vector>

#include "core/Config.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class BuildingController;
class CommodityCounter;
namespace platform {
class MeshRenderer;
}

/// What the guide knows of the game at one look: positions in world units.
struct GuideSnapshot {
  struct Wanting {
    platform::Vec3 at;
    CommodityType kind = CommodityType::NONE;
  };
  struct Counter {
    platform::Vec3 at;
    CommodityType kind = CommodityType::NONE;
  };
  struct Offer {
    platform::Vec3 at;
    int cost = 0;
  };
  platform::Vec3 player{0.f};
  std::vector<CommodityType> carried;
  std::vector<Wanting> waiting;   ///< customers waiting for goods
  std::vector<Counter> counters;  ///< open product counters
  std::vector<platform::Vec3> money;  ///< piles that can be collected
  std::vector<Offer> onOffer;     ///< buildings on offer, with what they still cost
  int gold = 0;
};

enum class GuideGoal { None, Serve, Collect, Buy, Fetch };

struct GuideTarget {
  GuideGoal goal = GuideGoal::None;
  platform::Vec3 at{0.f};  ///< on the floor; meaningless for None
};

/// The goal the guide leads to for `snapshot` (the rules at the top of this file); nearest means on the floor.
GuideTarget ChooseGuideTarget(const GuideSnapshot& snapshot);

class NextGoalGuide : public platform::ComponentOf<NextGoalGuide> {
 public:
  // Set in the content.
  platform::Ref<platform::SceneObject> arrow;
  platform::Ref<platform::SceneObject> spot;
  /// World units from the shop keeper's centre to the arrow's.
  float arrowDistance = 1.5f;
  /// Bought buildings from which on the guide waits for the shop keeper to stand idle.
  int experiencedBuildings = 6;
  /// Seconds of standing still before an experienced player sees the guide.
  float idleSeconds = 3.f;
  /// Seconds to fade fully in or out.
  float fadeSeconds = 0.35f;
  /// World units within which the shop keeper counts as at the goal.
  float arrivedDistance = 1.6f;

  void Start() override;
  void Update() override;

  const GuideTarget& target() const { return target_; }
  /// 0 hidden .. 1 fully shown.
  float visibility() const { return visibility_; }

 private:
  struct Tinted {
    platform::Ref<platform::MeshRenderer> renderer;
    float alpha = 1.f;  ///< the content's, when fully shown
  };

  GuideSnapshot Look() const;
  bool Wanted() const;
  bool OnTheWay() const;
  int BoughtBuildings() const;
  void Place();
  void Tint();

  std::vector<platform::Ref<BuildingController>> buildings_;
  std::vector<platform::Ref<CommodityCounter>> counters_;
  std::vector<Tinted> tinted_;
  GuideTarget target_;
  float visibility_ = 0.f;
  float idle_ = 0.f;
  double nextLook_ = 0.0;
};
