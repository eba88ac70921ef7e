#pragma once
// The physics of the engine: every registered collider, the queries against them, the character bodies and the
// trigger events. Colliders register when enabled and unregister when disabled, deactivated or destroyed.
//
// Order: every query returns colliders in the order they were first registered (first enabled); a collider keeps
// its place when it is disabled and enabled again. Two scenes built the same way therefore answer the same way.
//
// Freshness: the physics reads colliders' world shapes from their transforms at these points: when a collider is
// enabled; at the first query or move step of each frame (all colliders); in the move step, for bodies after
// navigation has moved them; and in the trigger step, for bodies and triggers. A collider moved after the first
// query of a frame is seen where it was until the next of these points, unless SyncTransforms() is called.
//
// Trigger events (frame step 6): a contact is a body collider (see Collider.h) overlapping a trigger collider on
// another object that is neither its ancestor nor its descendant. For each contact that begins, OnTriggerEnter goes
// to every component of the trigger's object (with the body's collider), then of the body's object (with the
// trigger's); for each that ends, OnTriggerExit likewise. Each change is reported once, in this order: contacts
// ended by disabling or deactivating a collider, then contacts that ended by moving apart, then new contacts, each
// group by the registration order of its colliders. Two layers set to ignore each other's triggers make no contacts
// (a crowd of characters, each a trigger, need not report one another); queries still find both. Components of an
// inactive object receive nothing, disabled components do (as they would in the editor's engine). A contact ended by
// disabling a collider or deactivating its object is reported in the next trigger step, so the player stops standing
// on a building whose trigger is turned off once it is bought; one ended by destroying an object ends silently. An
// exception thrown by a callback is logged and the remaining callbacks still run.
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/Shape.h"

namespace platform {

class CharacterBody;
class Collider;
class Engine;
class SceneObject;

/// The first collider a ray meets.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};      ///< world point of the contact
  Vec3 normal{0.f};     ///< unit surface normal there
  float distance = 0.f; ///< from the ray's origin, world units
};

class Physics : public EngineSystem {
 public:
  static constexpr unsigned kAllLayers = ~0u;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// How queries find their candidates; the grid is the default, brute force tests every collider.
  enum class BroadPhase { Grid, BruteForce };

  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // --- Queries ------------------------------------------------------------------------------------------------
  /// Colliders on the layers of `layerMask` that overlap or touch the sphere (world units); triggers only with
  /// `includeTriggers`. Empty when none.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, unsigned layerMask = kAllLayers,
                                       bool includeTriggers = true);
  /// The same for the axis-aligned box of `halfExtents` around `center`.
  std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, unsigned layerMask = kAllLayers,
                                    bool includeTriggers = true);
  /// The nearest collider on the layers of `layerMask` that the ray from `origin` along `direction` (any length
  /// but zero) meets within `maxDistance`; a ray that starts inside a collider meets it at distance 0. On a hit
  /// fills `hit` and returns true (ties go to the earlier registered collider); on a miss returns false and leaves
  /// `hit` unchanged. Exact for every shape and direction.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               unsigned layerMask = kAllLayers, bool includeTriggers = true);

  /// Contacts between colliders on layers `a` and `b` (0..31; the same twice for one layer) are no longer made, or
  /// made again; contacts already made end or begin in the next trigger step.
  void IgnoreLayerTriggers(int a, int b, bool ignore = true);
  bool LayerTriggersIgnored(int a, int b) const;

  /// Reads every collider's world shape from its transform now.
  void SyncTransforms();
  void SetBroadPhase(BroadPhase broadPhase) { broadPhase_ = broadPhase; }
  int colliderCount() const { return registeredCount_; }

  // --- Registration, by the components' enabled and disabled steps --------------------------------------------
  void Register(Collider& collider);
  /// Takes the collider out; its contacts end, reported in the next trigger step when `reportExits` is set.
  void Unregister(Collider& collider, bool reportExits);
  void AddBody(CharacterBody& body);
  void RemoveBody(CharacterBody& body);
  /// Decides again which of the object's colliders count as bodies.
  void RefreshBodies(SceneObject& object);

  void OnMove() override;
  void OnTriggers() override;

 private:
  struct Entry {
    Collider* collider = nullptr;  // nullptr: a free slot
    unsigned serial = 0;
    Shape shape;
    bool body = false;
    bool trigger = false;  // the collider's isTrigger when last measured
    int layer = 0;         // its layer when last measured
    // Shape, body or trigger changed since the last trigger step: only such entries have contacts to find
    // again; the others keep theirs. Set through MarkMoved, which lists the slot.
    bool moved = false;
    bool watched = false;  // listed in watched_: a body or a trigger
    // What the shape was last measured from: the collider's measures and its transform's change count (which
    // grows with any change of its own or an ancestor's pose). Refresh reads the world pose, so the count read
    // with it stays valid until the pose next changes.
    bool measured = false;
    Vec4 measures{0.f};
    Vec3 center{0.f};
    unsigned long long poseChanges = 0;
  };
  struct Contact {
    unsigned long long key = 0;  // the two serials, lower first
    Ref<Collider> trigger;
    Ref<Collider> other;
  };

  // Registry.
  int TakeSlot();
  void Refresh(int slot);
  void MarkMoved(int slot);
  /// Lists or unlists the slot among the bodies and triggers after its flags changed.
  void Rewatch(int slot);
  void RefreshWhere(bool bodies, bool triggers);
  void RefreshObject(SceneObject& object);
  void SyncIfStale();
  // Records what the entry's shape now derives from; true when that differs from the last record.
  static bool Remeasure(Entry& e);
  bool Accepts(const Entry& e, unsigned layerMask, bool includeTriggers) const;
  template <class F>
  void VisitNear(Vec3 min, Vec3 max, F&& visit);
  std::vector<Collider*> Overlap(const Shape& probe, unsigned layerMask, bool includeTriggers);
  std::vector<Collider*> InRegistrationOrder(std::vector<int>& slots) const;

  // Bodies.
  std::vector<Shape> SolidsNear(const CharacterBody& body);

  // Trigger events.
  std::vector<Contact> CurrentContacts();
  /// Appends the contacts of a moved entry: as a body with every trigger near it, as a trigger with the bodies near
  /// it that have not moved.
  void ContactsOfMoved(int slot, std::vector<Contact>& out);
  /// The contact of a body entry with another entry, if they make one.
  std::optional<Contact> ContactOf(int bodySlot, int otherSlot) const;
  void Report(const Contact& contact, bool enter);
  void ReportEnter(const Contact& contact);
  void Notify(SceneObject& object, Collider& other, bool enter);

  Engine& engine_;
  std::vector<Entry> entries_;  // by slot
  std::vector<int> freeSlots_;
  int registeredCount_ = 0;
  unsigned nextSerial_ = 1;
  ColliderGrid grid_;
  BroadPhase broadPhase_ = BroadPhase::Grid;
  long long syncedFrame_ = -1;
  std::vector<int> moved_;               // the slots marked moved since the last trigger step, maybe twice
  std::vector<int> watched_;             // the slots of bodies and triggers, in slot order
  std::vector<int> walk_;                // a copy of watched_ to walk while it may change
  std::vector<int> found_;               // the slots a query found, kept to spare an allocation per query
  std::vector<CharacterBody*> bodies_;  // in registration order; each removes itself when disabled or destroyed
  std::vector<Contact> contacts_;       // sorted by key
  std::vector<Contact> endedByDisable_; // reported in the next trigger step
  std::array<unsigned, 32> triggersWith_;  // by layer: the layers whose colliders it makes contacts with
};

}  // namespace platform
