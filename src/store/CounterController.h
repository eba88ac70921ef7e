#pragma once
// A sales counter: a building that, once bought, publishes its counter points, the spots where customers are
// served. Each counter point ("Mode/Points/<Point>") has the children "LightCircle" (where the customer stands)
// and "Mode" (what the customer turns to face); from a point its counter is the parent of the parent of the
// point's parent.
#include <vector>

#include "platform/Ref.h"
#include "store/BuildingController.h"

/// The counter points of a counter and the customer holding each (none: the point is free), kept in the order the
/// points were first entered; that order is the order of enumeration.
class CounterLocation {
 public:
  struct Entry {
    platform::Ref<platform::SceneObject> point;
    platform::Ref<platform::SceneObject> customer;  ///< empty when the point is free
  };

  /// The customer slot of `point`, entering the point (free) at the end when it is new.
  platform::Ref<platform::SceneObject>& operator[](platform::SceneObject& point);
  /// The entry of `point`, or nullptr when the point was never entered.
  const Entry* Find(const platform::SceneObject& point) const;
  bool ContainsKey(const platform::SceneObject& point) const { return Find(point) != nullptr; }
  /// Number of points; of free points.
  int Count() const { return static_cast<int>(entries_.size()); }
  int FreeCount() const;

  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

class CounterController : public platform::ComponentOf<CounterController, BuildingController> {
 public:
  /// Empty until the counter is bought; then one free entry per child of "Mode/Points".
  CounterLocation location;

  CounterLocation& Location() { return location; }
  const CounterLocation& Location() const { return location; }
  BuildingStates CounterStates() const { return states; }

  /// Base set-up, then InitData (a counter bought earlier publishes its points at start).
  void Start() override;
  /// Base reveal (and save), then InitData, then a second save.
  void Show() override;
  /// Only when bought: every child of "Mode/Points", in child order, is entered as free (a point already present
  /// is freed). Throws platform::ContentError when the model has no "Points".
  void InitData();

  /// The counter a counter point belongs to (point → "Points" → model → counter), or nullptr.
  static CounterController* OfPoint(const platform::SceneObject& point);
};
