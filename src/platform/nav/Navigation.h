#pragma once
// The navigation of the active scene: one navigation mesh baked with Recast from the scene's NavFloor and
// NavObstacle boxes, and a DetourCrowd that moves every enabled NavAgent on it in the frame's move step: the crowd
// steps 30 times a game second, and between its steps the objects are drawn on their way from one step to the next.
//
// When it bakes: the whole mesh as a scene becomes live and at once on Rebuild(); after a floor was enabled or
// disabled, or FloorsChanged() was called, the tiles under the ground that changed when the mesh's tile grid still
// covers it (a bought area within the street's reach), else the whole mesh; only the tiles around an obstacle that
// was enabled or disabled (a building that appears or goes). All but Rebuild() happen before agents next move or a
// destination is checked. Whole bakes of a store-sized floor take tens of milliseconds, a building's tiles a few
// (bench/NavBench.cpp); agents keep their positions, destinations and arrivals across either.
//
// Broken content: a scene whose agents find no mesh (no NavFloor, or floors that leave no walkable area) is a
// content error; its "NAV: ..." message is logged once per bake, and the agents stay put and report no path.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace platform {

class Engine;
class NavAgent;
class NavFloor;
class NavObstacle;

class Navigation : public EngineSystem {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// Used by the next bake.
  NavBakeSettings settings;
  /// The mesh a scene starts with is kept in `folder` and taken from there when its bake input is the same (see
  /// NavMeshCache.h); an empty folder, as at first, bakes every time.
  void UseMeshCache(std::filesystem::path folder) { meshCacheFolder_ = std::move(folder); }

  /// Bakes the mesh now from every enabled floor and obstacle and puts the agents back on it. Returns false when
  /// there is no mesh; the reason is logged when it is a content error (agents or floors without a mesh).
  bool Rebuild() { return Bake(false); }
  /// Floors were moved, turned or scaled: bake what changed before agents next move.
  void FloorsChanged() { floorsChanged_ = true; }
  bool hasMesh() const { return mesh_ != nullptr; }
  /// The mesh point nearest `point` at most `tolerance` m away horizontally (and the agent height vertically);
  /// nullopt when there is none.
  std::optional<Vec3> NearestPoint(Vec3 point, float tolerance) const;
  /// The corners of the shortest walk on the mesh from the mesh point nearest `from` to the one nearest `to` (each
  /// at most `tolerance` m away horizontally), the last corner being the end; when `to` cannot be reached the walk
  /// ends at the nearest point that can. Empty when there is no mesh or an end is off it. Bakes pending changes
  /// first, as agents do.
  std::vector<Vec3> FindPath(Vec3 from, Vec3 to, float tolerance);
  /// The velocities the crowd's obstacle avoidance tried in its last step, summed over the agents (only walking
  /// agents try any); 0 without a mesh.
  int avoidanceSamples() const;
  /// Steps the crowd has taken so far: one per 1/30 s of game time, however the frames fall.
  unsigned long long crowdSteps() const { return crowdSteps_; }
  /// Whole-mesh bakes made so far (rebuilding the tiles around an obstacle does not count).
  int fullBakes() const { return fullBakes_; }
  /// Grows whenever the mesh may have changed (a whole bake, rebuilt tiles, the mesh dropped): a reader that
  /// remembers it knows when NearestPoint and FindPath may answer differently.
  unsigned long long meshChanges() const { return meshChanges_; }

  // --- Registration, by the components' enabled and disabled steps --------------------------------------------
  void AddFloor(NavFloor& floor);
  void RemoveFloor(NavFloor& floor);
  void AddObstacle(NavObstacle& obstacle);
  void RemoveObstacle(NavObstacle& obstacle);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);

  // --- Agent requests (NavAgent forwards its runtime operations here) ---------------------------------------
  bool SetDestination(NavAgent& agent, Vec3 worldPoint);
  /// Hands a placed agent's new top speed to the crowd.
  void ApplySpeed(NavAgent& agent);
  bool Warp(NavAgent& agent, Vec3 worldPoint);
  void ResetPath(NavAgent& agent);
  Vec3 Velocity(const NavAgent& agent) const;
  float RemainingDistance(const NavAgent& agent) const;
  bool PathPending(const NavAgent& agent) const;

  void OnMove() override;
  void OnSceneActivated(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  bool Bake(bool fromCache);
  NavBakeInput BakeInput() const;
  std::vector<NavBoxCorners> GroundFloors() const;
  void BakeIfDirty();
  void RebuildChangedTiles();
  void TakeChangedGround();
  void MarkChanged(const NavObstacle& obstacle);
  void ReportMissingMesh();
  void DropMesh();
  void CreateCrowd();
  void Place(NavAgent& agent, Vec3 worldPoint);
  void ReportPlacement(NavAgent& agent, const std::string& problem);
  void Unplace(NavAgent& agent);
  void SyncWithObject(NavAgent& agent);
  void HandOverRequest(NavAgent& agent);
  void StepCrowd(float dt);
  void FitQueryRange(NavAgent& agent);
  void WriteBack(NavAgent& agent, float dt, float between);

  // Arrival rules (see NavAgent.h).
  void UpdateArrival(NavAgent& agent, float dt);
  // Blocked walkers (see NavAgent.h).
  bool Blocked(NavAgent& agent, float remaining, float dt);
  void Unblock(NavAgent& agent);
  void StartSideStep(NavAgent& agent);
  void ContinueSideStep(NavAgent& agent, float dt);
  void StartPassingThrough(NavAgent& agent);
  void ContinuePassingThrough(NavAgent& agent, float remaining, float dt);
  void StopPassingThrough(NavAgent& agent);
  bool ClearOfOthers(const NavAgent& agent) const;
  bool StraightWalkable(const NavAgent& agent, Vec3 to) const;
  bool WaitsForOthers(const NavAgent& agent, float extraGap) const;
  void SetAvoiding(NavAgent& agent, bool avoiding);
  void ApplySteering(NavAgent& agent);
  void SampleOnlyNearOthers(NavAgent& agent);
  void ShortcutOnlyOffStraight(NavAgent& agent);
  bool Standing(const NavAgent& agent) const;
  bool Rests(const NavAgent& agent) const;
  void SetResting(NavAgent& agent, bool resting);
  void Settle(NavAgent& agent, bool waitingForOthers);
  void HoldStill(NavAgent& agent);
  void StandWhereDrawn(NavAgent& agent);
  static float PathRemaining(const dtCrowdAgent& crowdAgent);

  const dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;
  dtCrowdAgent* EditableCrowdAgent(const NavAgent& agent);
  Vec3 AgentPosition(const NavAgent& agent) const;
  std::optional<Vec3> SnapToMesh(const NavAgent& agent, Vec3 worldPoint, const char* what);

  Engine& engine_;
  std::string sceneName_;
  std::filesystem::path meshCacheFolder_;
  std::vector<Ref<NavFloor>> floors_;
  std::vector<Ref<NavObstacle>> obstacles_;
  std::vector<NavAgent*> agents_;  // in registration order; each unregisters when disabled or destroyed
  std::vector<NavAgent*> slots_;   // by crowd index
  NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int crowdCapacity_ = 64;  // doubles when full
  bool floorsChanged_ = false;         // since the last bake: the whole mesh is rebuilt, unless the ground is the same
  std::vector<NavBoxCorners> bakedFloors_;  // the ground floors of the last bake
  int fullBakes_ = 0;
  unsigned long long meshChanges_ = 0;
  std::vector<NavArea> changedAreas_;  // footprints of obstacles that came or went since
  bool missingReported_ = false;
  bool wakeResting_ = false;
  double unstepped_ = 0.0;  // game seconds since the crowd's last step
  unsigned long long crowdSteps_ = 0;  // tiles were rebuilt: resting agents find their ground again in the next step
};

}  // namespace platform
