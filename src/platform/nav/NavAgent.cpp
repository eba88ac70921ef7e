/*
 * Hands a walking character's requests to Navigation. OnEnable registers the agent, and nav_ then
 * decides where calls go: with it, commands and distance or velocity queries are passed on;
 * without it, SetDestination and Warp log and return false, and those queries give resting values.
 * Path and arrival flags are read straight from the agent.
 */
#include "platform/nav/NavAgent.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/nav/Navigation.h"

namespace platform {

// nav_ and crowdIndex_ keep their defaults, so the copy claims neither the registration nor the
// crowd slot of the original.
NavAgent::NavAgent(const NavAgent& other)
    : ComponentOf<NavAgent>(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      radius(other.radius),
      stoppingDistance(other.stoppingDistance) {}

void NavAgent::SetSpeed(float metresPerSecond) {
  speed = metresPerSecond < 0.f ? 0.f : metresPerSecond;
  if (nav_ && crowdIndex_ >= 0) nav_->ApplySpeed(*this);
}

NavAgent::~NavAgent() {
  if (nav_) nav_->RemoveAgent(*this);
}

void NavAgent::OnEnable() { engine().System<Navigation>().AddAgent(*this); }

void NavAgent::OnDisable() {
  if (nav_) nav_->RemoveAgent(*this);
}

bool NavAgent::SetDestination(Vec3 worldPoint) {
  if (nav_) return nav_->SetDestination(*this, worldPoint);
  Log::Line("NAV: " + gameObject().Path() + " cannot walk: its agent is not active");
  return false;
}

Vec3 NavAgent::destination() const { return hasPath_ ? destination_ : transform().position(); }
bool NavAgent::hasPath() const { return hasPath_; }
bool NavAgent::pathPending() const { return nav_ && nav_->PathPending(*this); }
float NavAgent::remainingDistance() const { return nav_ ? nav_->RemainingDistance(*this) : 0.f; }
bool NavAgent::reachedDestination() const { return hasPath_ && arrived_; }
Vec3 NavAgent::velocity() const { return nav_ ? nav_->Velocity(*this) : Vec3{0.f}; }

bool NavAgent::Warp(Vec3 worldPoint) {
  if (nav_) return nav_->Warp(*this, worldPoint);
  Log::Line("NAV: " + gameObject().Path() + " cannot warp: its agent is not active");
  return false;
}

// The flags are cleared here as well, so the path is forgotten even while no navigation holds the
// agent.
void NavAgent::ResetPath() {
  if (nav_) nav_->ResetPath(*this);
  hasPath_ = arrived_ = waitingForOthers_ = requestPending_ = false;
}

}  // namespace platform
