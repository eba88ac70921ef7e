#include "bot/BotSteering.h"

#include <algorithm>

#include "bot/JoystickDriver.h"
#include "platform/Engine.h"
#include "platform/nav/Navigation.h"
#include "player/Player.h"

using platform::Vec2;
using platform::Vec3;

using platform::Flat;
using platform::FlatDistance;

bool BotSteering::WalkTo(Vec3 goal, float radius) {
  const Player* player = Player::Instance();
  if (!player) return false;
  const Vec3 from = player->transform().position();
  if (FlatDistance(from, goal) <= radius) {
    Stop();
    return true;
  }
  if (!walking_) {
    walking_ = true;
    checkpoint_ = from;
    checkpointAt_ = Now();
    plannedAt_ = -1e9;
  }
  Vec2 way{0.f};
  if (!Sidestepping(from, way)) {
    // Planned from where the player is now: a path planned before a sidestep starts behind it.
    if (FlatDistance(goal, plannedGoal_) > 0.5f || Now() - plannedAt_ >= ReplanSeconds) Plan(from, goal);
    way = Heading(from, goal);
  }
  stick_.Push(way);
  return false;
}

void BotSteering::Stop() {
  stick_.Release();
  path_.clear();
  next_ = 0;
  walking_ = false;
  sidestepUntil_ = -1.0;
}

void BotSteering::Plan(Vec3 from, Vec3 goal) {
  path_ = engine_.System<platform::Navigation>().FindPath(from, goal, MeshTolerance);
  next_ = 0;
  plannedGoal_ = goal;
  plannedAt_ = Now();
}

Vec2 BotSteering::Heading(Vec3 from, Vec3 goal) {
  while (next_ < path_.size() && FlatDistance(from, path_[next_]) <= CornerReach) ++next_;
  const Vec3 toward = next_ < path_.size() ? path_[next_] : goal;
  return Flat(toward) - Flat(from);
}

bool BotSteering::Sidestepping(Vec3 from, Vec2& way) {
  const double now = Now();
  if (now < sidestepUntil_) {
    way = sidestep_;
    return true;
  }
  if (now - checkpointAt_ < StuckSeconds) return false;
  const bool stuck = FlatDistance(from, checkpoint_) < StuckDistance;
  checkpoint_ = from;
  checkpointAt_ = now;
  if (!stuck) {
    stuckInARow_ = 0;
    return false;
  }
  // At right angles to the way ahead, further each time in a row and to the same side, which changes from one
  // such episode to the next.
  ++stuckCount_;
  if (stuckInARow_++ == 0) side_ = -side_;
  const Vec2 ahead = next_ < path_.size() ? Flat(path_[next_]) - Flat(from) : Vec2(1.f, 0.f);
  sidestep_ = Vec2(-ahead.y, ahead.x) * side_;
  sidestepUntil_ = now + SidestepSeconds * float(std::min(stuckInARow_, 4));
  plannedAt_ = -1e9;  // plan afresh after the sidestep
  way = sidestep_;
  return true;
}

double BotSteering::Now() const { return engine_.time.time; }
