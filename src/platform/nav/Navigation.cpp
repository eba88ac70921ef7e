#include "platform/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavVolumes.h"

namespace platform {

namespace {

constexpr float kArrivalTolerance = 0.05f;      // m; the least arrival distance
constexpr float kDestinationTolerance = 0.5f;   // m a destination or warp point may lie off the mesh, horizontally
constexpr float kPlacementTolerance = 1.f;      // m an agent's object may stand off the mesh
constexpr float kTouchGap = 0.1f;               // m between two walking agents that still counts as touching
constexpr float kStandingGap = 0.35f;           // m, the same next to a standing agent (avoidance keeps a gap to it)
constexpr float kReleaseGap = 0.15f;            // m more at which an agent waiting for others walks on
constexpr float kHeadway = 0.05f;               // m a walker must gain to count as getting on
constexpr float kBlockedSeconds = 1.f;          // s without headway before a walker side-steps
constexpr float kSideStepClearance = 0.3f;      // m kept between a side-stepping walker and whom it passes
constexpr float kSideStepSeconds = 2.5f;        // s a side step may take before the walker heads on anyway
constexpr float kPassSeconds = 3.f;             // s a boxed-in walker may pass through others (metres at its speed)
constexpr float kMovedFromOutside = 1e-3f;      // m the object may differ from what we wrote before it counts as moved
constexpr float kUnmoved = 1e-4f;               // m the crowd may move an agent before its object is written again
// s; the crowd steps at this fixed rate whatever the frame rate (a long frame takes several steps), and objects are
// drawn between its last two steps. Walkers at shop speeds turn and avoid each other as well at 30 Hz as at 60 for
// half the crowd's cost, and a fixed step keeps a seeded run the same at any frame rate.
constexpr float kCrowdStep = 1.f / 30.f;
constexpr double kStepSlack = 1e-6;             // s; frames of 1/60 s add up to a step despite rounding
constexpr float kTurnMinSpeed = 0.1f;           // m/s; slower agents keep their facing
constexpr float kFaced = 0.003f;                // rad an agent may turn from its heading and still count as facing it
constexpr float kCrowdMaxAgentRadius = 0.6f;    // m; the widest neighbour the touching rules look out for
// m; the crowd makes its neighbour grid's cells three times this wide, and sizes by it the box in which it looks for
// ground under a lost agent. Cells much wider than an agent keep most agents in a single cell, so a walker's
// neighbour search, which weeds out one by one the agents it meets twice, meets fewer twice: a throng costs less.
constexpr float kCrowdGridRadius = 0.9f;
constexpr float kThrongMinRange = 3.f;          // agent radii: the least query range of a walker in a throng
constexpr float kRangeStep = 0.05f;             // m the fitted query range must change by to be handed over
constexpr float kNoExtent = 1e-3f;              // m; a floor no wider or deeper gives no ground
constexpr int kQueryNodes = 2048;
// The crowd steps, collides and moves along the mesh only the agents in its walking state, yet finds and collides
// with every agent; its off-mesh state without an off-mesh move under way is such a bystander.
constexpr unsigned char kResting = DT_CROWDAGENT_STATE_OFFMESH;

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }
// Detour keeps points as float triples.
Vec2 Flat(const float* v) { return {v[0], v[2]}; }
using platform::Flat;

std::string Text(Vec3 v) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}

std::string Name(const NavAgent& agent) { return agent.gameObject().Path(); }

NavArea Footprint(const NavBoxCorners& corners) {
  NavArea area{Flat(corners[0]), Flat(corners[0])};
  for (const Vec3& c : corners) {
    area.lo = glm::min(area.lo, Flat(c));
    area.hi = glm::max(area.hi, Flat(c));
  }
  return area;
}

// Scaled to nothing on the ground plane, a floor gives no ground and an obstacle cuts none.
bool HasExtent(const NavArea& area) { return area.hi.x - area.lo.x > kNoExtent && area.hi.y - area.lo.y > kNoExtent; }

void Zero(float* v) { dtVset(v, 0.f, 0.f, 0.f); }

// How far the crowd looks for neighbours and walls: ahead of a walker that avoids them, and otherwise as far as the
// touching rules and collisions reach (a shorter look is cheaper for the many that stand).
float QueryRange(const NavAgent& agent, bool avoiding) {
  return avoiding ? agent.radius * 8.f : agent.radius + kCrowdMaxAgentRadius + kStandingGap + kReleaseGap;
}

// Drops `item` and every entry whose target is gone.
template <class T>
void Erase(std::vector<Ref<T>>& list, const T* item) {
  std::erase_if(list, [item](const Ref<T>& entry) { return !entry || entry.get() == item; });
}

}  // namespace

void Navigation::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void Navigation::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

Navigation::Navigation(Engine& engine) : engine_(engine) {}

Navigation::~Navigation() {
  DropMesh();
  for (NavAgent* agent : agents_) agent->nav_ = nullptr;
}

// --- Mesh -------------------------------------------------------------------------------------------------------

bool Navigation::Bake(bool fromCache) {
  floorsChanged_ = false;
  changedAreas_.clear();
  missingReported_ = false;
  DropMesh();
  std::erase_if(floors_, [](const Ref<NavFloor>& f) { return !f; });
  std::erase_if(obstacles_, [](const Ref<NavObstacle>& o) { return !o; });
  if (floors_.empty()) {
    ReportMissingMesh();
    return false;
  }
  try {
    const NavBakeInput input = BakeInput();
    const NavMeshBuilder builder(input, settings);
    mesh_ = fromCache && !meshCacheFolder_.empty() ? builder.BuildMesh(NavMeshCache(meshCacheFolder_)) : builder.BuildMesh();
    bakedFloors_ = input.floors;
    ++fullBakes_;
  } catch (const ContentError& e) {
    Log::Line(e.what());
    missingReported_ = true;
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  const bool ready = query_ && dtStatusSucceed(query_->init(mesh_.get(), kQueryNodes));
  assert(ready && "NAV: out of memory for the mesh query");
  (void)ready;
  CreateCrowd();
  return true;
}

NavBakeInput Navigation::BakeInput() const {
  NavBakeInput input{sceneName_, GroundFloors(), {}};
  for (auto& obstacle : obstacles_) input.obstacles.push_back(obstacle->WorldCorners());
  return input;
}

// The floors that give ground: one without extent on the ground plane (scaled to nothing) gives none.
std::vector<NavBoxCorners> Navigation::GroundFloors() const {
  std::vector<NavBoxCorners> ground;
  for (auto& floor : floors_) {
    const NavBoxCorners corners = floor->WorldCorners();
    if (HasExtent(Footprint(corners))) ground.push_back(corners);
  }
  return ground;
}

void Navigation::BakeIfDirty() {
  if (floorsChanged_ && mesh_) TakeChangedGround();
  if (floorsChanged_ || (!mesh_ && !changedAreas_.empty()))
    Rebuild();
  else if (!changedAreas_.empty())
    RebuildChangedTiles();
}

// Ground that changed within the mesh's tile grid needs only the tiles under it rebuilt: its floors' footprints join
// the changed areas. A floor switched off and on again, or one that comes on scaled to nothing (a bought area
// popping in), changes no ground at all. Anything else is left to a whole bake.
void Navigation::TakeChangedGround() {
  const NavBakeInput input = BakeInput();
  const std::vector<NavBoxCorners>& ground = input.floors;
  if (ground == bakedFloors_) {
    floorsChanged_ = false;
    return;
  }
  if (ground.empty()) return;
  try {
    if (!NavMeshBuilder(input, settings).Fits(*mesh_)) return;
  } catch (const ContentError&) {
    return;  // the whole bake reports it
  }
  auto changed = [&](const std::vector<NavBoxCorners>& from, const std::vector<NavBoxCorners>& to) {
    for (const NavBoxCorners& floor : from)
      if (std::find(to.begin(), to.end(), floor) == to.end()) changedAreas_.push_back(Footprint(floor));
  };
  changed(ground, bakedFloors_);
  changed(bakedFloors_, ground);
  bakedFloors_ = ground;
  floorsChanged_ = false;
}

// The crowd and the queries keep working on the same mesh; agents on a rebuilt tile find their polygons again in
// the crowd's next update.
void Navigation::RebuildChangedTiles() {
  const std::vector<NavArea> areas = std::move(changedAreas_);
  changedAreas_.clear();
  ++meshChanges_;
  try {
    NavMeshBuilder(BakeInput(), settings).RebuildTiles(*mesh_, areas);
    wakeResting_ = true;
  } catch (const ContentError& e) {
    Log::Line(e.what());
  }
}

void Navigation::MarkChanged(const NavObstacle& obstacle) {
  changedAreas_.push_back(Footprint(obstacle.WorldCorners()));
}

void Navigation::ReportMissingMesh() {
  if (missingReported_ || agents_.empty()) return;
  missingReported_ = true;
  Log::Line("NAV: scene \"" + sceneName_ + "\" has navigation agents but no NavFloor to walk on");
}

void Navigation::DropMesh() {
  ++meshChanges_;
  for (NavAgent* agent : agents_) {
    agent->crowdIndex_ = -1;
    agent->stopApplied_ = false;
  }
  slots_.clear();
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

std::optional<Vec3> Navigation::NearestPoint(Vec3 point, float tolerance) const {
  if (!query_) return std::nullopt;
  const float halfExtents[3] = {tolerance, settings.agentHeight, tolerance};
  const dtQueryFilter filter;
  dtPolyRef ref = 0;
  Vec3 nearest = point;
  if (dtStatusFailed(query_->findNearestPoly(&point.x, halfExtents, &filter, &ref, &nearest.x)) || !ref)
    return std::nullopt;
  if (glm::length(Flat(nearest) - Flat(point)) > tolerance) return std::nullopt;
  return nearest;
}

std::vector<Vec3> Navigation::FindPath(Vec3 from, Vec3 to, float tolerance) {
  BakeIfDirty();
  if (!query_) return {};
  const float halfExtents[3] = {tolerance, settings.agentHeight, tolerance};
  const dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start = from, end = to;
  query_->findNearestPoly(&from.x, halfExtents, &filter, &startRef, &start.x);
  query_->findNearestPoly(&to.x, halfExtents, &filter, &endRef, &end.x);
  if (!startRef || !endRef) return {};
  constexpr int kMaxPolys = 256;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &polyCount, kMaxPolys);
  if (polyCount == 0) return {};
  // A partial path ends on the last polygon it reached, not at the requested end.
  if (polys[polyCount - 1] != endRef) query_->closestPointOnPoly(polys[polyCount - 1], &to.x, &end.x, nullptr);
  float corners[kMaxPolys * 3];
  int cornerCount = 0;
  query_->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr, nullptr, &cornerCount, kMaxPolys);
  std::vector<Vec3> path;
  path.reserve(size_t(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.push_back(ToVec3(&corners[i * 3]));
  return path;
}

int Navigation::avoidanceSamples() const { return crowd_ ? crowd_->getVelocitySampleCount() : 0; }

// --- Crowd ------------------------------------------------------------------------------------------------------

void Navigation::CreateCrowd() {
  for (NavAgent* agent : agents_) agent->crowdIndex_ = -1;
  while (crowdCapacity_ < int(agents_.size())) crowdCapacity_ *= 2;
  slots_.assign(size_t(crowdCapacity_), nullptr);
  crowd_.reset(dtAllocCrowd());
  const bool ready = crowd_ && crowd_->init(crowdCapacity_, kCrowdGridRadius, mesh_.get());
  assert(ready && "NAV: out of memory for the crowd");
  (void)ready;
  // One pass of adaptive sampling (the "low" avoidance of Recast's demo): people in a store walk slowly enough for
  // its coarser steering, and a walker's step costs about a fifth less than with a second, finer pass.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  for (NavAgent* agent : agents_) Place(*agent, agent->transform().position());
}

void Navigation::Place(NavAgent& agent, Vec3 worldPoint) {
  agent.crowdIndex_ = -1;
  agent.stopApplied_ = false;
  agent.sideStepping_ = agent.passingThrough_ = false;
  agent.lastPosition_ = worldPoint;
  if (!crowd_) return;
  if (agent.radius <= 0.f || agent.speed < 0.f || agent.acceleration <= 0.f) {
    ReportPlacement(agent, "has a radius " + std::to_string(agent.radius) + ", speed " + std::to_string(agent.speed) +
                               " and acceleration " + std::to_string(agent.acceleration) +
                               " (radius and acceleration must be above 0, speed not below)");
    return;
  }
  const std::optional<Vec3> spot = NearestPoint(worldPoint, kPlacementTolerance);
  if (!spot) {
    ReportPlacement(agent, "stands off the navigation mesh at " + Text(worldPoint));
    return;
  }
  dtCrowdAgentParams params;
  std::memset(&params, 0, sizeof params);
  params.radius = agent.radius;
  params.height = settings.agentHeight;
  params.maxAcceleration = agent.acceleration;
  params.maxSpeed = agent.speed;
  params.collisionQueryRange = QueryRange(agent, false);
  params.pathOptimizationRange = agent.radius * 30.f;
  // No separation: it would push an agent off a goal that lies next to a standing neighbour. No avoidance until it
  // walks (see SetAvoiding).
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  agent.avoiding_ = false;
  agent.crowdIndex_ = crowd_->addAgent(&spot->x, &params);
  assert(agent.crowdIndex_ >= 0 && "NAV: the crowd is sized for every registered agent");
  slots_[size_t(agent.crowdIndex_)] = &agent;
  agent.placementReported_ = false;
  agent.transform().SetPosition(*spot);
  agent.lastPosition_ = agent.stepFrom_ = agent.transform().position();
  agent.requestPending_ = agent.hasPath_ && !agent.arrived_;
}

// Once per agent until it is placed again, so a stuck agent does not fill the log.
void Navigation::ReportPlacement(NavAgent& agent, const std::string& problem) {
  if (!agent.placementReported_) Log::Line("NAV: " + Name(agent) + " " + problem);
  agent.placementReported_ = true;
}

void Navigation::Unplace(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) {
    crowd_->removeAgent(agent.crowdIndex_);
    slots_[size_t(agent.crowdIndex_)] = nullptr;
  }
  agent.crowdIndex_ = -1;
}

const dtCrowdAgent* Navigation::CrowdAgent(const NavAgent& agent) const {
  return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getAgent(agent.crowdIndex_) : nullptr;
}

dtCrowdAgent* Navigation::EditableCrowdAgent(const NavAgent& agent) {
  return crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getEditableAgent(agent.crowdIndex_) : nullptr;
}

Vec3 Navigation::AgentPosition(const NavAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag ? ToVec3(ag->npos) : agent.transform().position();
}

// --- Registration -----------------------------------------------------------------------------------------------

void Navigation::AddFloor(NavFloor& floor) {
  floors_.emplace_back(&floor);
  floorsChanged_ = true;
}

void Navigation::RemoveFloor(NavFloor& floor) {
  Erase(floors_, &floor);
  floorsChanged_ = true;
}

// One that comes on scaled to nothing (a bought counter popping in) cuts no ground yet: its tiles wait until it is
// marked at its full size.
void Navigation::AddObstacle(NavObstacle& obstacle) {
  obstacles_.emplace_back(&obstacle);
  if (HasExtent(Footprint(obstacle.WorldCorners()))) MarkChanged(obstacle);
}

void Navigation::RemoveObstacle(NavObstacle& obstacle) {
  Erase(obstacles_, &obstacle);
  MarkChanged(obstacle);
}

void Navigation::AddAgent(NavAgent& agent) {
  assert(!agent.nav_ && "agent registered twice");
  agent.nav_ = this;
  agent.hasPath_ = agent.arrived_ = agent.waitingForOthers_ = agent.requestPending_ = agent.sideStepping_ =
      agent.passingThrough_ = false;
  agent.stopApplied_ = false;
  agents_.push_back(&agent);
  if (!crowd_) return;
  if (int(agents_.size()) > crowdCapacity_)
    CreateCrowd();
  else
    Place(agent, agent.transform().position());
}

void Navigation::RemoveAgent(NavAgent& agent) {
  Unplace(agent);
  std::erase(agents_, &agent);
  agent.nav_ = nullptr;
}

// --- Agent requests ---------------------------------------------------------------------------------------------

std::optional<Vec3> Navigation::SnapToMesh(const NavAgent& agent, Vec3 worldPoint, const char* what) {
  BakeIfDirty();
  const std::string refusal = "NAV: " + Name(agent) + " cannot " + what + " " + Text(worldPoint);
  if (!mesh_) {
    Log::Line(refusal + ": the scene has no navigation mesh");
    return std::nullopt;
  }
  std::optional<Vec3> spot = NearestPoint(worldPoint, kDestinationTolerance);
  if (!spot) Log::Line(refusal + ": it is off the navigation mesh");
  return spot;
}

bool Navigation::SetDestination(NavAgent& agent, Vec3 worldPoint) {
  const std::optional<Vec3> goal = SnapToMesh(agent, worldPoint, "walk to");
  if (!goal) return false;
  SyncWithObject(agent);
  if (agent.crowdIndex_ < 0) {
    Log::Line("NAV: " + Name(agent) + " cannot walk to " + Text(worldPoint) + ": it stands off the navigation mesh");
    return false;
  }
  agent.destination_ = *goal;
  agent.hasPath_ = agent.requestPending_ = true;
  agent.arrived_ = agent.waitingForOthers_ = agent.unreachableReported_ = false;
  HandOverRequest(agent);
  return true;
}

bool Navigation::Warp(NavAgent& agent, Vec3 worldPoint) {
  const std::optional<Vec3> spot = SnapToMesh(agent, worldPoint, "warp to");
  if (!spot) return false;
  ResetPath(agent);
  Unplace(agent);
  Place(agent, *spot);
  return agent.crowdIndex_ >= 0;
}

void Navigation::ResetPath(NavAgent& agent) {
  agent.hasPath_ = agent.arrived_ = agent.waitingForOthers_ = agent.requestPending_ = agent.sideStepping_ = false;
  HoldStill(agent);
  StandWhereDrawn(agent);
}

// A walker's object trails the crowd by up to a step. Told to stand from outside, the agent stands where its object
// is: the crowd's agent goes back along the way it just walked.
void Navigation::StandWhereDrawn(NavAgent& agent) {
  dtCrowdAgent* ag = EditableCrowdAgent(agent);
  if (!ag || glm::length(ToVec3(ag->npos) - agent.lastPosition_) <= kUnmoved) return;
  ag->corridor.movePosition(&agent.lastPosition_.x, query_.get(), crowd_->getFilter(ag->params.queryFilterType));
  dtVcopy(ag->npos, ag->corridor.getPos());
  agent.stepFrom_ = ToVec3(ag->npos);
}

Vec3 Navigation::Velocity(const NavAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && !Standing(agent) ? ToVec3(ag->vel) : Vec3{0.f};
}

bool Navigation::PathPending(const NavAgent& agent) const {
  if (agent.requestPending_) return agent.hasPath_;
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float Navigation::RemainingDistance(const NavAgent& agent) const {
  if (!agent.hasPath_) return 0.f;
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || agent.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
    return glm::length(Flat(agent.destination_) - Flat(AgentPosition(agent)));
  // From the object, which walks a step behind the crowd along the same way.
  return PathRemaining(*ag) + glm::length(Flat(ag->npos) - Flat(agent.lastPosition_));
}

float Navigation::PathRemaining(const dtCrowdAgent& ag) {
  Vec2 at = Flat(ag.npos);
  float distance = 0.f;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec2 corner = Flat(&ag.cornerVerts[i * 3]);
    distance += glm::length(corner - at);
    at = corner;
  }
  const bool endSeen = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endSeen) distance += glm::length(Flat(ag.corridor.getTarget()) - at);
  return distance;
}

// --- Frame ------------------------------------------------------------------------------------------------------

void Navigation::OnSceneActivated(Scene& scene) {
  sceneName_ = scene.name();
  Bake(true);
}

void Navigation::OnSceneUnloading(Scene&) {
  DropMesh();
  unstepped_ = 0.0;
  floorsChanged_ = false;
  changedAreas_.clear();
}

void Navigation::OnMove() {
  // Boxes destroyed without their disabled step leave no footprint to rebuild: bake everything.
  const size_t floorCount = floors_.size(), obstacleCount = obstacles_.size();
  std::erase_if(floors_, [](const Ref<NavFloor>& f) { return !f; });
  std::erase_if(obstacles_, [](const Ref<NavObstacle>& o) { return !o; });
  if (floors_.size() != floorCount || obstacles_.size() != obstacleCount) floorsChanged_ = true;
  BakeIfDirty();
  if (!mesh_) {
    ReportMissingMesh();
    return;
  }
  for (NavAgent* agent : agents_) SyncWithObject(*agent);
  const float dt = engine_.time.deltaTime;
  if (dt <= 0.f) return;
  for (unstepped_ += dt; unstepped_ >= kCrowdStep - kStepSlack; unstepped_ -= kCrowdStep) {
    for (NavAgent* agent : agents_)
      if (const dtCrowdAgent* ag = CrowdAgent(*agent)) agent->stepFrom_ = ToVec3(ag->npos);
    StepCrowd(kCrowdStep);
    ++crowdSteps_;
  }
  unstepped_ = std::max(unstepped_, 0.0);
  const float between = float(unstepped_ / kCrowdStep);
  for (NavAgent* agent : agents_)
    if (agent->crowdIndex_ >= 0) WriteBack(*agent, dt, between);
}

void Navigation::SyncWithObject(NavAgent& agent) {
  if (!crowd_) return;
  const Vec3 now = agent.transform().position();
  if (glm::length(now - agent.lastPosition_) > kMovedFromOutside) {
    Unplace(agent);
    Place(agent, now);
  }
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (ag && ag->state == DT_CROWDAGENT_STATE_INVALID) {  // a rebuilt tile left it without ground
    Unplace(agent);
    Place(agent, now);
  }
  if (agent.crowdIndex_ < 0) return;
  if (agent.stopped_) {
    if (!agent.stopApplied_) {
      HoldStill(agent);
      StandWhereDrawn(agent);
    }
    agent.stopApplied_ = true;
    return;
  }
  if (agent.stopApplied_) {
    agent.stopApplied_ = false;
    agent.requestPending_ = agent.hasPath_ && !agent.arrived_;
  }
  HandOverRequest(agent);
}

void Navigation::HandOverRequest(NavAgent& agent) {
  if (!agent.requestPending_ || agent.stopped_ || agent.crowdIndex_ < 0) return;
  agent.requestPending_ = false;
  agent.sideStepping_ = false;
  agent.blockedFor_ = 0.f;
  agent.stalls_ = 0;
  agent.leastRemaining_ = std::numeric_limits<float>::infinity();
  StopPassingThrough(agent);
  const float halfExtents[3] = {kDestinationTolerance, settings.agentHeight, kDestinationTolerance};
  const dtQueryFilter filter;
  dtPolyRef ref = 0;
  Vec3 goal = agent.destination_;
  query_->findNearestPoly(&agent.destination_.x, halfExtents, &filter, &ref, &goal.x);
  if (!ref) {  // a bake took the destination away
    Log::Line("NAV: " + Name(agent) + " lost its destination " + Text(agent.destination_) +
              ": it is no longer on the navigation mesh");
    ResetPath(agent);
    return;
  }
  agent.destination_ = goal;
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, &goal.x);
  const float arriveWithin = std::max(agent.stoppingDistance, kArrivalTolerance);
  SetAvoiding(agent, glm::length(Flat(goal) - Flat(AgentPosition(agent))) > arriveWithin + 2.f * agent.radius);
}

void Navigation::StepCrowd(float dt) {
  for (NavAgent* agent : agents_)
    if (agent->crowdIndex_ >= 0) {
      SetResting(*agent, !wakeResting_ && Rests(*agent));
      if (agent->avoiding_) SampleOnlyNearOthers(*agent);
      ShortcutOnlyOffStraight(*agent);
    }
  wakeResting_ = false;
  crowd_->update(dt, nullptr);
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    UpdateArrival(*agent, dt);
    if (agent->avoiding_) FitQueryRange(*agent);
  }
}

// The crowd steers a walker by the nearest neighbours it finds within the query range, six at most. In a throng
// dozens stand within that range, and searching and sorting them is most of a walker's step; so the range shrinks
// to just past the sixth nearest, which finds the same six for less, and widens again once fewer are about.
void Navigation::FitQueryRange(NavAgent& agent) {
  if (agent.passingThrough_) return;
  const dtCrowdAgent& ag = *CrowdAgent(agent);
  const float full = QueryRange(agent, true);
  float range = full;
  if (ag.nneis >= DT_CROWDAGENT_MAX_NEIGHBOURS) {
    const float sixth = std::sqrt(ag.neis[ag.nneis - 1].dist);  // the crowd keeps squared distances
    range = std::clamp(sixth + agent.radius, kThrongMinRange * agent.radius, full);
  }
  if (std::abs(range - ag.params.collisionQueryRange) < kRangeStep) return;
  dtCrowdAgentParams params = ag.params;
  params.collisionQueryRange = range;
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// A walker's object stands `between` (0 … 1) of the way from where the crowd's last step took the agent from to
// where it took it, so it moves smoothly at any frame rate, one step behind the crowd; a standing agent's object
// stands where the crowd holds it, so an arrival is exact at once. Standing agents are left alone, so their objects
// do not count as moved.
void Navigation::WriteBack(NavAgent& agent, float dt, float between) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  const Vec3 at = Standing(agent) ? ToVec3(ag->npos) : glm::mix(agent.stepFrom_, ToVec3(ag->npos), between);
  if (glm::length(at - agent.lastPosition_) > kUnmoved) {
    agent.transform().SetPosition(at);
    agent.lastPosition_ = agent.transform().position();
  }
  Vec3 heading = Velocity(agent);
  heading.y = 0.f;
  if (glm::length(heading) < kTurnMinSpeed) return;
  const Quat current = agent.transform().rotation();
  const Quat target = LookRotation(glm::normalize(heading));
  const float angle = 2.f * std::acos(std::min(1.f, std::abs(glm::dot(current, target))));
  if (angle < kFaced) return;  // a rewrite would only move the object and all below it by rounding
  const float step = glm::radians(agent.angularSpeed) * dt;
  agent.transform().SetRotation(angle <= step ? target : glm::slerp(current, target, step / angle));
}

// --- Arrival ----------------------------------------------------------------------------------------------------

bool Navigation::Standing(const NavAgent& agent) const {
  return agent.arrived_ || agent.stopped_ || !agent.hasPath_;
}

// An agent waiting for others keeps walking in the crowd's eyes: its neighbour list tells it when the spot is free.
bool Navigation::Rests(const NavAgent& agent) const {
  return agent.stopped_ || !agent.hasPath_ || (agent.arrived_ && !agent.waitingForOthers_);
}

// A resting agent costs the crowd next to nothing: walkers still see it, steer around it and are kept out of it, but
// it is not pushed, and it finds no ground of its own (so a rebuilt tile wakes everyone for one step).
void Navigation::SetResting(NavAgent& agent, bool resting) {
  dtCrowdAgent& ag = *EditableCrowdAgent(agent);
  if (resting && ag.state == DT_CROWDAGENT_STATE_WALKING)
    ag.state = kResting;
  else if (!resting && ag.state == kResting)
    ag.state = DT_CROWDAGENT_STATE_WALKING;
}

void Navigation::HoldStill(NavAgent& agent) {
  dtCrowdAgent* ag = EditableCrowdAgent(agent);
  if (!ag) return;
  crowd_->resetMoveTarget(agent.crowdIndex_);
  Zero(ag->vel);
  Zero(ag->nvel);
  Zero(ag->dvel);
  ag->desiredSpeed = 0.f;
  StopPassingThrough(agent);
  SetAvoiding(agent, false);
}

void Navigation::Settle(NavAgent& agent, bool waitingForOthers) {
  agent.arrived_ = true;
  agent.waitingForOthers_ = waitingForOthers;
  HoldStill(agent);
}

void Navigation::UpdateArrival(NavAgent& agent, float dt) {
  if (!agent.hasPath_ || agent.stopped_ || agent.requestPending_) return;
  if (agent.sideStepping_) {
    ContinueSideStep(agent, dt);
    return;
  }
  if (agent.arrived_) {
    if (agent.waitingForOthers_ && !WaitsForOthers(agent, kReleaseGap)) {
      agent.arrived_ = agent.waitingForOthers_ = false;
      agent.requestPending_ = true;
      HandOverRequest(agent);
    }
    return;
  }
  const dtCrowdAgent& ag = *CrowdAgent(agent);
  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) {  // the crowd dropped a target a rebuilt tile took away
    agent.requestPending_ = true;
    HandOverRequest(agent);
    return;
  }
  if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
    Log::Line("NAV: " + Name(agent) + " found no path to " + Text(agent.destination_));
    ResetPath(agent);
    return;
  }
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return;
  if (ag.partial && !agent.unreachableReported_) {
    agent.unreachableReported_ = true;
    Log::Line("NAV: " + Name(agent) + " cannot reach " + Text(agent.destination_) +
              "; it stops at the nearest point it can reach");
  }
  const float remaining = PathRemaining(ag), arriveWithin = std::max(agent.stoppingDistance, kArrivalTolerance);
  if (agent.passingThrough_) ContinuePassingThrough(agent, remaining, dt);
  if (remaining <= arriveWithin)
    Settle(agent, false);
  else if (WaitsForOthers(agent, 0.f))
    Settle(agent, true);
  else if (Blocked(agent, remaining, dt))
    Unblock(agent);
  else
    SetAvoiding(agent, remaining > arriveWithin + 2.f * agent.radius);
}

// Headway is measured along the path: a walker pushed to and fro without nearing its goal is blocked too.
bool Navigation::Blocked(NavAgent& agent, float remaining, float dt) {
  if (remaining < agent.leastRemaining_ - kHeadway) {
    agent.leastRemaining_ = remaining;
    agent.blockedFor_ = 0.f;
    if (remaining < agent.stalledAt_ - agent.radius) agent.stalls_ = 0;
    return false;
  }
  agent.blockedFor_ += dt;
  return agent.blockedFor_ >= kBlockedSeconds;
}

// The first time a walker is blocked it side-steps. Blocked again before it got a radius nearer than where it was
// first blocked (there was no room for the step, or the step led nowhere), it passes through whoever is in its way:
// when people who stand box it in, no steering gets it out, and they may be waiting for it.
void Navigation::Unblock(NavAgent& agent) {
  agent.blockedFor_ = 0.f;
  if (agent.stalls_++ == 0) {
    agent.stalledAt_ = agent.leastRemaining_;
    StartSideStep(agent);
  } else
    StartPassingThrough(agent);
}

// The step goes beside the nearest neighbour, across the way to the next corner, on whichever side the mesh
// reaches in a straight line (the agent's own side first).
void Navigation::StartSideStep(NavAgent& agent) {
  agent.blockedFor_ = 0.f;
  const dtCrowdAgent& ag = *CrowdAgent(agent);
  if (ag.nneis == 0) return;
  const NavAgent* blocker = slots_[size_t(ag.neis[0].idx)];
  if (!blocker) return;
  const Vec2 at = Flat(ag.npos), ahead = ag.ncorners > 0 ? Flat(ag.cornerVerts) : Flat(agent.destination_);
  const Vec2 blockerAt = Flat(CrowdAgent(*blocker)->npos);
  if (glm::length(ahead - at) < 1e-3f) return;
  const Vec2 way = glm::normalize(ahead - at);
  Vec2 side{-way.y, way.x};
  if (glm::dot(at - blockerAt, side) < 0.f) side = -side;
  const float reach = agent.radius + blocker->radius + kSideStepClearance;
  for (const Vec2 s : {side, -side}) {
    const Vec2 step = blockerAt + s * reach;
    const std::optional<Vec3> spot = NearestPoint({step.x, ag.npos[1], step.y}, 0.1f);
    if (!spot || !StraightWalkable(agent, *spot)) continue;
    const float halfExtents[3] = {0.1f, settings.agentHeight, 0.1f};
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    Vec3 onMesh = *spot;
    query_->findNearestPoly(&spot->x, halfExtents, &filter, &ref, &onMesh.x);
    if (!ref) continue;
    agent.sideStepping_ = true;
    agent.sideStep_ = onMesh;
    agent.sideStepLeft_ = kSideStepSeconds;
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, &onMesh.x);
    SetAvoiding(agent, true);
    return;
  }
}

void Navigation::ContinueSideStep(NavAgent& agent, float dt) {
  agent.sideStepLeft_ -= dt;
  const bool there = glm::length(Flat(AgentPosition(agent)) - Flat(agent.sideStep_)) <= agent.radius;
  if (!there && agent.sideStepLeft_ > 0.f) return;
  // On to the destination, measured against the best it did before the step: walking back from a step that got it
  // nowhere is no headway.
  const float least = agent.leastRemaining_;
  const int stalls = agent.stalls_;
  agent.requestPending_ = true;
  HandOverRequest(agent);
  agent.leastRemaining_ = least;
  agent.stalls_ = stalls;
}

void Navigation::StartPassingThrough(NavAgent& agent) {
  agent.passingThrough_ = true;
  agent.passLeft_ = kPassSeconds;
  ApplySteering(agent);
}

// It walks solid again once nobody stands within touching distance, near its goal (where the touching rules decide
// whom it waits for), or when its time is up; from where it then is, getting on counts as headway again.
void Navigation::ContinuePassingThrough(NavAgent& agent, float remaining, float dt) {
  agent.passLeft_ -= dt;
  const float arriveWithin = std::max(agent.stoppingDistance, kArrivalTolerance);
  if (agent.passLeft_ > 0.f && remaining > arriveWithin + 2.f * agent.radius && !ClearOfOthers(agent)) return;
  StopPassingThrough(agent);
  agent.leastRemaining_ = remaining;
  agent.blockedFor_ = 0.f;
}

void Navigation::StopPassingThrough(NavAgent& agent) {
  if (!agent.passingThrough_) return;
  agent.passingThrough_ = false;
  ApplySteering(agent);
}

// Looked up among every agent, as the crowd finds none for it while it passes through; that is rare and short.
bool Navigation::ClearOfOthers(const NavAgent& agent) const {
  const Vec2 at = Flat(AgentPosition(agent));
  for (const NavAgent* other : agents_) {
    if (other == &agent || other->crowdIndex_ < 0) continue;
    if (glm::length(Flat(AgentPosition(*other)) - at) <= agent.radius + other->radius + kStandingGap) return false;
  }
  return true;
}

bool Navigation::StraightWalkable(const NavAgent& agent, Vec3 to) const {
  const dtCrowdAgent& ag = *CrowdAgent(agent);
  const dtQueryFilter filter;
  float t = 0.f, normal[3];
  dtPolyRef path[16];
  int count = 0;
  const dtStatus status =
      query_->raycast(ag.corridor.getFirstPoly(), ag.npos, &to.x, &filter, &t, normal, path, &count, 16);
  return dtStatusSucceed(status) && t > 1.f;
}

// Avoidance predicts a collision with anyone standing ahead, even when the goal comes first, and would halt the
// agent short of a goal next to a standing neighbour; for the last two radii the agent walks straight in and
// collisions alone keep agents apart. A standing agent has no velocity to choose, so it samples none either (the
// bulk of a crowd step); walkers still find it through the crowd's grid and steer around it.
void Navigation::SetAvoiding(NavAgent& agent, bool avoiding) {
  if (agent.avoiding_ == avoiding) return;
  agent.avoiding_ = avoiding;
  ApplySteering(agent);
}

void Navigation::ApplySpeed(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  dtCrowdAgentParams params = CrowdAgent(agent)->params;
  params.maxSpeed = agent.speed;
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// A walker passing through others looks for no neighbours at all: the crowd then neither steers it around anyone
// nor keeps it out of anyone (those who walk still keep out of it, and those who stand are never pushed).
void Navigation::ApplySteering(NavAgent& agent) {
  dtCrowdAgentParams params = CrowdAgent(agent)->params;
  if (agent.avoiding_ && !agent.passingThrough_)
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  else
    params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  params.collisionQueryRange = agent.passingThrough_ ? 0.f : QueryRange(agent, agent.avoiding_);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// Avoidance samples velocities against the neighbours and the walls in range. With nobody in range the path alone
// keeps a walker clear of the walls (the mesh keeps its radius from them) and avoidance would pick about the desired
// velocity anyway, so the sampling waits until the crowd's last step found someone within the avoiding range.
void Navigation::SampleOnlyNearOthers(NavAgent& agent) {
  dtCrowdAgent& ag = *EditableCrowdAgent(agent);
  if (ag.nneis > 0)
    ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  else
    ag.params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
}

// Each step the crowd casts a ray of up to pathOptimizationRange towards a walker's corner after next and, when it
// sees that far, shortcuts the corridor to it. A walker whose only corner in the last step was its end walked a
// straight line to it, which no shortcut can shorten, so the ray waits until a corner comes back.
void Navigation::ShortcutOnlyOffStraight(NavAgent& agent) {
  dtCrowdAgent& ag = *EditableCrowdAgent(agent);
  const bool straight = ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners == 1 &&
                        (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
  if (straight)
    ag.params.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
  else
    ag.params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
}

// Rules 2 and 3 of NavAgent.h, against the crowd's nearest neighbours of the agent; `extraGap` widens what counts
// as touching (the release hysteresis).
bool Navigation::WaitsForOthers(const NavAgent& agent, float extraGap) const {
  const dtCrowdAgent& ag = *CrowdAgent(agent);
  const Vec2 at = Flat(ag.npos), goal = Flat(agent.destination_);
  const float toGoal = glm::length(goal - at);
  const float arriveWithin = std::max(agent.stoppingDistance, kArrivalTolerance);
  for (int i = 0; i < ag.nneis; ++i) {
    const NavAgent* other = slots_[size_t(ag.neis[i].idx)];
    if (!other || other == &agent) continue;
    const Vec2 otherAt = Flat(CrowdAgent(*other)->npos);
    const float radii = agent.radius + other->radius;
    const bool standing = Standing(*other);
    if (glm::length(otherAt - at) > radii + (standing ? kStandingGap : kTouchGap) + extraGap) continue;
    const bool sharedGoal = other->hasPath_ && glm::length(Flat(other->destination_) - goal) < radii;
    const bool nearer = glm::length(goal - otherAt) < toGoal && toGoal <= arriveWithin + 2.f * radii;
    if (sharedGoal && (standing || nearer)) return true;
    if (standing && glm::length(goal - otherAt) < radii) return true;
  }
  return false;
}

}  // namespace platform
