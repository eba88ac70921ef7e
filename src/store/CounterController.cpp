/*
 * Keeps the table of a sales counter's points and the customer holding each. InitData fills it
 * from the children of "Mode/Points", at start for a counter bought earlier and through Show on
 * purchase. Points are matched by object identity, and OfPoint climbs the other way, from a point
 * back to its counter.
 */
#include "store/CounterController.h"

#include <algorithm>

#include "platform/ContentError.h"
#include "platform/SceneObject.h"
#include "settings/AudioManager.h"

using platform::Ref;
using platform::SceneObject;

// The returned reference points into the vector, so entering another new point can invalidate it.
Ref<SceneObject>& CounterLocation::operator[](SceneObject& point) {
  for (Entry& e : entries_)
    if (e.point.get() == &point) return e.customer;
  entries_.push_back(Entry{Ref<SceneObject>(&point), Ref<SceneObject>()});
  return entries_.back().customer;
}

const CounterLocation::Entry* CounterLocation::Find(const SceneObject& point) const {
  for (const Entry& e : entries_)
    if (e.point.get() == &point) return &e;
  return nullptr;
}

int CounterLocation::FreeCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.customer; }));
}

void CounterController::Start() {
  BuildingController::Start();
  InitData();
}

void CounterController::Show() {
  // InitData does nothing unless states is already Show, so the base reveal has to come first.
  BuildingController::Show();
  // A new area or counter is worth a sound of its own, with the confetti of its pop-in.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUnlockAudio();
  InitData();
  SaveShopLayout();
}

void CounterController::InitData() {
  if (states != BuildingStates::Show) return;
  SceneObject* points = mode ? mode->Find("Points") : nullptr;
  if (!points) throw platform::ContentError("counter " + gameObject().Path() + " has no \"Mode/Points\"");
  for (const auto& point : points->children()) location[*point].Reset();
}

// Each step up is checked, so a point with too few ancestors gives nullptr.
CounterController* CounterController::OfPoint(const SceneObject& point) {
  SceneObject* points = point.parent();
  SceneObject* model = points ? points->parent() : nullptr;
  SceneObject* counter = model ? model->parent() : nullptr;
  return counter ? counter->GetComponent<CounterController>() : nullptr;
}
