/*
 * Keeps a table of entries, one slot per enabled collider, with the world shape last measured for
 * it, and answers overlap queries, ray casts, body movement and trigger events from that table.
 * Entries are measured in full once a frame, at the first query or move step, and bodies and
 * triggers again before the steps that depend on them. A change sets the entry's moved flag, which
 * gathers until OnTriggers looks for contacts again around the moved entries and compares the
 * result with the contacts of the step before. Slots are reused, so wherever order matters it
 * comes from the collider's serial.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <iterator>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"

namespace platform {

namespace {

// A layer outside 0 to 31 gives no bit and so matches no mask; shifting by 32 or more would be
// undefined.
unsigned LayerBit(int layer) { return (layer >= 0 && layer < 32) ? 1u << unsigned(layer) : 0u; }

// The smaller serial goes in the high half, so a pair has one key whichever way round it is given:
// 7 and 3 both ways give 3 << 32 | 7.
unsigned long long ContactKey(unsigned a, unsigned b) {
  if (a > b) std::swap(a, b);
  return (static_cast<unsigned long long>(a) << 32) | b;
}

bool ByKey(const auto& a, const auto& b) { return a.key < b.key; }

// A body's own parts and the hierarchy it belongs to never trigger it.
bool Related(const SceneObject& a, const SceneObject& b) { return a.IsChildOf(b) || b.IsChildOf(a); }

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) { triggersWith_.fill(kAllLayers); }

// Colliders and bodies may outlive the physics, and their destructors call back through physics_
// unless it is cleared here.
Physics::~Physics() {
  for (Entry& e : entries_)
    if (e.collider) {
      e.collider->physics_ = nullptr;
      e.collider->slot_ = -1;
    }
  for (CharacterBody* b : bodies_) b->physics_ = nullptr;
}

// --- Registry --------------------------------------------------------------------------------------------------

int Physics::TakeSlot() {
  // The slot freed last is taken first, so slot numbers say nothing about the order of
  // registration.
  if (!freeSlots_.empty()) {
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  entries_.emplace_back();
  return int(entries_.size() - 1);
}

void Physics::Register(Collider& collider) {
  assert(!collider.physics_ && "collider registered twice");
  const int slot = TakeSlot();
  // Zero marks a collider that was never registered. One that is enabled again keeps its serial,
  // and with it its place in query results and its contact keys.
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  collider.physics_ = this;
  collider.slot_ = slot;
  Entry& e = entries_[size_t(slot)];
  e = Entry{};
  e.collider = &collider;
  e.serial = collider.serial_;
  e.shape = collider.WorldShape();
  e.body = collider.IsBody();
  e.trigger = collider.isTrigger;
  e.layer = collider.layer();
  MarkMoved(slot);
  grid_.Insert(slot, e.shape.boundsMin(), e.shape.boundsMax());
  Rewatch(slot);
  ++registeredCount_;
}

void Physics::Unregister(Collider& collider, bool reportExits) {
  assert(collider.physics_ == this);
  const int slot = collider.slot_;
  grid_.Remove(slot);
  // Rewatch takes the slot off the watched list because the collider is null, and it needs the old
  // watched flag to do so; the entry can be reset only afterwards.
  entries_[size_t(slot)].collider = nullptr;
  Rewatch(slot);
  entries_[size_t(slot)] = Entry{};
  freeSlots_.push_back(slot);
  collider.physics_ = nullptr;
  collider.slot_ = -1;
  --registeredCount_;
  auto involved = [&](const Contact& c) { return c.trigger.get() == &collider || c.other.get() == &collider; };
  // The exits are held back for the next OnTriggers instead of being called from inside the
  // disabling code. Without reportExits the contacts are dropped silently.
  if (reportExits)
    for (const Contact& c : contacts_)
      if (involved(c)) endedByDisable_.push_back(c);
  std::erase_if(contacts_, involved);
}

void Physics::AddBody(CharacterBody& body) { bodies_.push_back(&body); }

void Physics::RemoveBody(CharacterBody& body) { std::erase(bodies_, &body); }

void Physics::RefreshBodies(SceneObject& object) {
  for (Collider* c : object.GetComponents<Collider>())
    if (c->physics_ == this) {
      Entry& e = entries_[size_t(c->slot_)];
      // Becoming a body, or ceasing to be one, changes the contacts although nothing moved, so the
      // entry has to count as moved.
      if (e.body != c->IsBody()) MarkMoved(c->slot_);
      e.body = c->IsBody();
      Rewatch(c->slot_);
    }
}

// Brings the entry, the moved list, the grid and the watched list in line with the collider. The
// body flag is not read again here; RefreshBodies does that.
void Physics::Refresh(int slot) {
  Entry& e = entries_[size_t(slot)];
  e.shape = e.collider->WorldShape();
  e.trigger = e.collider->isTrigger;
  e.layer = e.collider->layer();
  MarkMoved(slot);
  grid_.Move(slot, e.shape.boundsMin(), e.shape.boundsMax());
  Rewatch(slot);
}

void Physics::Rewatch(int slot) {
  Entry& e = entries_[size_t(slot)];
  const bool meets = e.collider && (e.body || e.trigger);
  // Past this check the slot is known to be absent when inserting and present when erasing, so the
  // search position is right in both cases and the list stays sorted without duplicates.
  if (meets == e.watched) return;
  e.watched = meets;
  const auto at = std::lower_bound(watched_.begin(), watched_.end(), slot);
  if (meets)
    watched_.insert(at, slot);
  else
    watched_.erase(at);
}

void Physics::MarkMoved(int slot) {
  Entry& e = entries_[size_t(slot)];
  if (e.moved) return;
  e.moved = true;
  moved_.push_back(slot);
}

// True means the caller must call Refresh: the new trigger flag and layer are stored there, not
// here, and until then the entry would go on comparing as changed.
inline bool Physics::Remeasure(Entry& e) {
  const Collider& collider = *e.collider;
  const SceneObject& object = collider.gameObject();
  const Vec4 measures = collider.ShapeMeasures();
  const unsigned long long poseChanges = object.transform().changeCount();
  // NaN never equals itself, so an unknown collider kind is measured every time.
  if (e.measured && poseChanges == e.poseChanges && measures == e.measures && collider.center == e.center &&
      collider.isTrigger == e.trigger && object.layer() == e.layer)
    return false;
  e.measured = true;
  e.measures = measures;
  e.center = collider.center;
  e.poseChanges = poseChanges;
  return true;
}

void Physics::SyncTransforms() {
  // Only colliders whose shape inputs changed are measured again: most of a store stands still.
  for (size_t slot = 0; slot < entries_.size(); ++slot)
    if (entries_[slot].collider && Remeasure(entries_[slot])) Refresh(int(slot));
  syncedFrame_ = engine_.time.frameCount;
}

// Later queries in the same frame reuse the shapes of the first sync, so a solid that is no body
// and moves after it is found at its old place until the next frame.
void Physics::SyncIfStale() {
  if (syncedFrame_ != engine_.time.frameCount) SyncTransforms();
}

void Physics::RefreshWhere(bool bodies, bool triggers) {
  // On a copy: a collider that stops being a trigger leaves the list in its Refresh.
  walk_.assign(watched_.begin(), watched_.end());
  for (const int slot : walk_) {
    Entry& e = entries_[size_t(slot)];
    // The flags are those of the frame's first sync: a collider made a trigger since is seen from the next frame.
    if (e.collider && ((bodies && e.body) || (triggers && e.trigger)) && Remeasure(e)) Refresh(slot);
  }
}

void Physics::RefreshObject(SceneObject& object) {
  // A body that stood still keeps its shape, and its contacts need not be found again.
  for (Collider* c : object.GetComponents<Collider>())
    if (c->physics_ == this && Remeasure(entries_[size_t(c->slot_)])) Refresh(c->slot_);
}

// --- Queries ---------------------------------------------------------------------------------------------------

bool Physics::Accepts(const Entry& e, unsigned layerMask, bool includeTriggers) const {
  // The layer and trigger flag are read from the live collider, not from the entry, so a change to
  // them filters queries at once, even between syncs.
  return e.collider && (LayerBit(e.collider->layer()) & layerMask) && (includeTriggers || !e.collider->isTrigger);
}

template <class F>
void Physics::VisitNear(Vec3 min, Vec3 max, F&& visit) {
  // Both ways may report slots that do not touch the box; the exact test is left to the visitor.
  if (broadPhase_ == BroadPhase::Grid) return grid_.VisitBox(min, max, visit);
  for (size_t slot = 0; slot < entries_.size(); ++slot)
    if (entries_[slot].collider) visit(int(slot));
}

std::vector<Collider*> Physics::InRegistrationOrder(std::vector<int>& slots) const {
  if (slots.empty()) return {};
  // Visits come in bucket or slot order, which depends on earlier frees and hashing; sorting by
  // serial makes results repeatable. The caller's list is sorted in place.
  std::sort(slots.begin(), slots.end(),
            [&](int a, int b) { return entries_[size_t(a)].serial < entries_[size_t(b)].serial; });
  std::vector<Collider*> out;
  out.reserve(slots.size());
  for (int s : slots) out.push_back(entries_[size_t(s)].collider);
  return out;
}

std::vector<Collider*> Physics::Overlap(const Shape& probe, unsigned layerMask, bool includeTriggers) {
  SyncIfStale();
  // A member serves as scratch space so that its memory is kept from query to query; the returned
  // vector is a separate one.
  std::vector<int>& slots = found_;
  slots.clear();
  VisitNear(probe.boundsMin(), probe.boundsMax(), [&](int slot) {
    const Entry& e = entries_[size_t(slot)];
    // The shape first: it lies in the entry, while the filter reads the collider and its object.
    if (Overlaps(e.shape, probe) && Accepts(e, layerMask, includeTriggers)) slots.push_back(slot);
  });
  return InRegistrationOrder(slots);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, unsigned layerMask, bool includeTriggers) {
  return Overlap(Shape::Sphere(center, radius), layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, unsigned layerMask, bool includeTriggers) {
  return Overlap(Shape::Box(center, halfExtents), layerMask, includeTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      bool includeTriggers) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused as well as a zero direction or a
  // negative distance. Whenever the result is false, hit is left as it was.
  if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
  const Vec3 unit = direction / length;
  SyncIfStale();
  int bestSlot = -1;
  RayContact best;
  auto test = [&](int slot) {
    const Entry& e = entries_[size_t(slot)];
    if (!Accepts(e, layerMask, includeTriggers)) return;
    const auto contact = IntersectRay(e.shape, origin, unit, maxDistance);
    if (!contact) return;
    // At equal distance the lower serial wins, so the answer does not depend on the order in which
    // the slots are visited.
    const bool nearer = bestSlot < 0 || contact->distance < best.distance ||
                        (contact->distance == best.distance && e.serial < entries_[size_t(bestSlot)].serial);
    if (!nearer) return;
    bestSlot = slot;
    best = *contact;
  };
  if (broadPhase_ == BroadPhase::Grid) {
    // The walk does not stop at the first hit: cells share buckets and large slots come last, so a
    // nearer hit may still follow.
    grid_.VisitRay(origin, unit, maxDistance, test);
  } else {
    for (size_t slot = 0; slot < entries_.size(); ++slot) test(int(slot));
  }
  if (bestSlot < 0) return false;
  hit = RaycastHit{entries_[size_t(bestSlot)].collider, origin + unit * best.distance, best.normal, best.distance};
  return true;
}

// --- Bodies ----------------------------------------------------------------------------------------------------

std::vector<Shape> Physics::SolidsNear(const CharacterBody& body) {
  Vec3 min, max;
  body.SweepBounds(min, max);
  const SceneObject& self = body.gameObject();
  const unsigned mask = body.collisionMask();
  std::vector<int> slots;
  VisitNear(min, max, [&](int slot) {
    const Collider& c = *entries_[size_t(slot)].collider;
    if (c.isTrigger || !(LayerBit(c.layer()) & mask) || c.gameObject().IsChildOf(self)) return;
    // No exact overlap test is made here, since the box covers the whole sweep and Resolve tests
    // the footprint at every step along it.
    slots.push_back(slot);
  });
  std::vector<Shape> solids;
  // PushOut handles the solids one after another, so their order can change where the body ends
  // up; registration order keeps that repeatable.
  for (Collider* c : InRegistrationOrder(slots)) solids.push_back(entries_[size_t(c->slot_)].shape);
  return solids;
}

void Physics::OnMove() {
  SyncIfStale();
  RefreshWhere(true, false);  // navigation has just moved its agents
  const std::vector<CharacterBody*> bodies = bodies_;
  for (CharacterBody* body : bodies) {
    if (!body->isActiveAndEnabled()) continue;
    body->Resolve(SolidsNear(*body));
    // Measured again before the next body is resolved, so that a later body is stopped by this
    // one's new place and not by its old one.
    RefreshObject(body->gameObject());
  }
}

// --- Trigger events --------------------------------------------------------------------------------------------

void Physics::IgnoreLayerTriggers(int a, int b, bool ignore) {
  if (LayerBit(a) == 0u || LayerBit(b) == 0u) return;
  // Stored in both directions, so LayerTriggersIgnored needs to look up just one of them.
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore)
      triggersWith_[size_t(from)] &= ~LayerBit(to);
    else
      triggersWith_[size_t(from)] |= LayerBit(to);
  }
  // Contacts between entries at rest carry over unchecked, so without the marks a new rule would
  // not reach pairs that stand still.
  for (size_t slot = 0; slot < entries_.size(); ++slot)  // every contact is found again
    if (entries_[slot].collider) MarkMoved(int(slot));
}

bool Physics::LayerTriggersIgnored(int a, int b) const {
  // A layer out of range is never reported as ignored, and the range tests come first because the
  // layer is also the array index.
  return LayerBit(a) != 0u && LayerBit(b) != 0u && !(triggersWith_[size_t(a)] & LayerBit(b));
}

std::optional<Physics::Contact> Physics::ContactOf(int bodySlot, int otherSlot) const {
  const Entry& body = entries_[size_t(bodySlot)];
  const Entry& e = entries_[size_t(otherSlot)];
  if (otherSlot == bodySlot || !e.trigger) return std::nullopt;
  if (LayerTriggersIgnored(body.layer, e.layer) || !Overlaps(body.shape, e.shape)) return std::nullopt;
  if (Related(body.collider->gameObject(), e.collider->gameObject())) return std::nullopt;
  // Two triggers that are both bodies meet twice; the earlier registered one plays the trigger both times.
  const bool bodyIsTrigger = body.trigger && body.serial < e.serial;
  // With serials 3 and 8, both body and trigger, the call with 3 as the body swaps the roles and
  // the call with 8 does not: 3 is the trigger and 8 the other in both, so the duplicates are
  // equal.
  return Contact{ContactKey(body.serial, e.serial), bodyIsTrigger ? body.collider : e.collider,
                 bodyIsTrigger ? e.collider : body.collider};
}

void Physics::ContactsOfMoved(int slot, std::vector<Contact>& out) {
  const Entry& moved = entries_[size_t(slot)];
  VisitNear(moved.shape.boundsMin(), moved.shape.boundsMax(), [&](int near) {
    const Entry& e = entries_[size_t(near)];
    // As a body, with every trigger near it (most near entries are solids, passed over here).
    if (moved.body && e.trigger)
      if (auto c = ContactOf(slot, near)) out.push_back(std::move(*c));
    // As a trigger, with the bodies near it that have not moved (those that moved find it themselves).
    if (moved.trigger && e.collider && e.body && !e.moved)
      if (auto c = ContactOf(near, slot)) out.push_back(std::move(*c));
  });
}

std::vector<Physics::Contact> Physics::CurrentContacts() {
  // A contact changes only when one of its two entries moved: the others carry over from the last step.
  std::vector<Contact> now;
  // The registered test must come before the entry is read, because an unregistered collider has
  // slot -1.
  auto resting = [&](const Ref<Collider>& c) { return c && c->registered() && !entries_[size_t(c->slot_)].moved; };
  for (const Contact& c : contacts_)
    if (resting(c.trigger) && resting(c.other)) now.push_back(c);
  // A slot that was freed and taken again since the last step can be in the list twice.
  std::sort(moved_.begin(), moved_.end());
  moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
  for (const int slot : moved_) {
    const Entry& e = entries_[size_t(slot)];
    if (e.collider && e.moved && (e.body || e.trigger)) ContactsOfMoved(slot, now);
  }
  // The flags are cleared only when every search is done: ContactsOfMoved reads the flag of the
  // other entry to decide which of the two reports the pair.
  for (const int slot : moved_) entries_[size_t(slot)].moved = false;
  moved_.clear();
  // Sorted by key and free of duplicates, as the set differences in OnTriggers and the next step's
  // comparison require.
  std::sort(now.begin(), now.end(), ByKey<Contact, Contact>);
  now.erase(std::unique(now.begin(), now.end(), [](const Contact& a, const Contact& b) { return a.key == b.key; }),
            now.end());
  return now;
}

void Physics::OnTriggers() {
  RefreshWhere(true, true);
  std::vector<Contact> now = CurrentContacts();
  std::vector<Contact> ended, began;
  // If the keys were 1, 2, 4 and are now 2, 4, 6, then 1 has ended, 6 has begun, and 2 and 4 cause
  // no call.
  std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(ended),
                      ByKey<Contact, Contact>);
  std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(began),
                      ByKey<Contact, Contact>);
  // Replaced before any callback runs, so a collider disabled by one is taken out of the new
  // contacts and its exits are filed from them.
  contacts_ = std::move(now);
  // Callbacks may enable, disable or spawn colliders: everything below works on these copies.
  std::vector<Contact> disabled;
  // Swapped out first, so exits filed by the callbacks below wait for the next step. Exits are
  // reported before enters.
  disabled.swap(endedByDisable_);
  for (const Contact& c : disabled) Report(c, false);
  for (const Contact& c : ended) Report(c, false);
  for (const Contact& c : began) ReportEnter(c);
}

void Physics::ReportEnter(const Contact& contact) {
  Collider* trigger = contact.trigger.get();
  Collider* other = contact.other.get();
  if (!trigger || !other) return;
  // The contact was already in contacts_ when that callback ran, so Unregister has filed an exit
  // for it, which must go too or an exit would arrive without its enter.
  if (!trigger->registered() || !other->registered()) {
    // Disabled by an earlier callback of this step: the contact never began, so it does not end either.
    std::erase_if(endedByDisable_, [&](const Contact& c) { return c.key == contact.key; });
    return;
  }
  Report(contact, true);
}

void Physics::Report(const Contact& contact, bool enter) {
  Collider* trigger = contact.trigger.get();
  Collider* other = contact.other.get();
  // If either collider is gone by now, neither side is told.
  if (!trigger || !other) return;
  Notify(trigger->gameObject(), *other, enter);
  Notify(other->gameObject(), *trigger, enter);
}

void Physics::Notify(SceneObject& object, Collider& other, bool enter) {
  // The receivers are gathered before the first call, since a callback may change the object's
  // component list while it is being walked.
  std::vector<Component*> receivers;
  for (const auto& c : object.components())
    if (c->awoken() && !c->awakeFailed()) receivers.push_back(c.get());
  for (Component* c : receivers) {
    // Checked before each call, so once a receiver switches the object off the remaining ones hear
    // nothing.
    if (!object.activeInHierarchy()) return;
    try {
      if (enter)
        c->OnTriggerEnter(other);
      else
        c->OnTriggerExit(other);
    } catch (const std::exception& e) {
      // One receiver's standard exception is logged and the others still get the event; anything
      // not derived from std::exception passes through.
      Log::Line(e.what());
    }
  }
}

}  // namespace platform
