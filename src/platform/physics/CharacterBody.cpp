#include "platform/physics/CharacterBody.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {

constexpr int kPushPasses = 4;
constexpr int kMaxSweepSteps = 64;

// Out of the one side of the core rectangle nearest to `p` (which lies inside it), to `reach` beyond that side.
Vec2 OutOfCore(Vec2 p, Vec2 lo, Vec2 hi, float reach) {
  const float toLeft = p.x - lo.x, toRight = hi.x - p.x, toBack = p.y - lo.y, toFront = hi.y - p.y;
  const float nearest = std::min({toLeft, toRight, toBack, toFront});
  if (nearest == toLeft) return {lo.x - reach, p.y};
  if (nearest == toRight) return {hi.x + reach, p.y};
  if (nearest == toBack) return {p.x, lo.y - reach};
  return {p.x, hi.y + reach};
}

}  // namespace

CharacterBody::CharacterBody(const CharacterBody& other)
    : ComponentOf<CharacterBody>(other),
      radius(other.radius),
      height(other.height),
      stepOffset(other.stepOffset),
      collideWith(other.collideWith) {}

CharacterBody::~CharacterBody() {
  if (physics_) physics_->RemoveBody(*this);
}

void CharacterBody::Awake() {
  Engine& e = engine();
  mask_ = 0;
  for (const std::string& name : collideWith) {
    const int layer = e.layers.Find(name);
    if (layer < 0)
      Log::Line("PHYSICS: " + gameObject().Path() + ": unknown layer \"" + name + "\" in collideWith");
    else
      mask_ |= 1u << unsigned(layer);
  }
  // Colliders enabled before this body existed learn that their object is now a body.
  e.System<Physics>().RefreshBodies(gameObject());
}

void CharacterBody::OnEnable() {
  physics_ = &engine().System<Physics>();
  physics_->AddBody(*this);
  // The first move step sweeps from here, so a walk that starts at once cannot tunnel either.
  last_ = transform().position();
  hasLast_ = true;
}

void CharacterBody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
  physics_ = nullptr;
}

void CharacterBody::SweepBounds(Vec3& min, Vec3& max) const {
  const Vec3 now = transform().position();
  Vec2 lo = Flat(now), hi = Flat(now);
  if (hasLast_ && glm::distance(Flat(last_), Flat(now)) <= kTeleportDistance) {
    lo = glm::min(lo, Flat(last_));
    hi = glm::max(hi, Flat(last_));
  }
  min = {lo.x - radius, now.y + stepOffset, lo.y - radius};
  max = {hi.x + radius, now.y + height, hi.y + radius};
}

void CharacterBody::Resolve(const std::vector<Shape>& solids) {
  const Vec3 now = transform().position();
  const float yLow = now.y + stepOffset, yHigh = now.y + height;
  const Vec2 target = Flat(now);
  Vec2 p = target;
  const Vec2 delta = hasLast_ ? target - Flat(last_) : Vec2{0.f};
  const float length = glm::length(delta);
  if (hasLast_ && length <= kTeleportDistance && length > 0.f) {
    // Steps of at most half the radius, so no step can carry the centre past the middle of a wall.
    const float stepLength = std::max(radius * 0.5f, 1e-3f);
    const int steps = std::clamp(int(std::ceil(length / stepLength)), 1, kMaxSweepSteps);
    p = Flat(last_);
    for (int i = 0; i < steps; ++i) p = PushOut(p + delta / float(steps), yLow, yHigh, solids);
  } else {
    p = PushOut(p, yLow, yHigh, solids);
  }
  if (p != target) transform().SetPosition({p.x, now.y, p.y});
  last_ = {p.x, now.y, p.y};
  hasLast_ = true;
}

Vec2 CharacterBody::PushOut(Vec2 p, float yLow, float yHigh, const std::vector<Shape>& solids) const {
  for (int pass = 0; pass < kPushPasses; ++pass) {
    bool pushed = false;
    for (const Shape& s : solids) {
      if (s.max.y + s.radius < yLow || s.min.y - s.radius > yHigh) continue;
      const Vec2 lo = Flat(s.min), hi = Flat(s.max);
      const float reach = radius + s.radius;
      const Vec2 nearest = glm::clamp(p, lo, hi);
      const Vec2 away = p - nearest;
      const float d2 = glm::dot(away, away);
      if (d2 >= reach * reach) continue;
      const float d = std::sqrt(d2);
      p = d > 1e-6f ? nearest + away * (reach / d) : OutOfCore(p, lo, hi, reach);
      pushed = true;
    }
    if (!pushed) break;
  }
  return p;
}

}  // namespace platform
