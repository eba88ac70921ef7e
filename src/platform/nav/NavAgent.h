#pragma once
// A walking character on the navigation mesh. While the component is active and enabled its object is moved by the
// navigation in the frame's move step (step 5), on game time (a time scale of 0 freezes it): the object's position
// follows the agent and, while it walks, the object turns toward its velocity at `angularSpeed`. The crowd steps 30
// times a game second; in between the object moves on smoothly, one step behind the agent.
//
// Placement: enabling puts the agent at its object's position with no path (a pooled object starts cleanly where it
// is), and moving the object from outside (a spawn, a tween) puts the agent at the new position, keeping its
// destination. A position more than a metre off the mesh (or a radius or acceleration not above 0) leaves the agent
// unplaced: it stays put, reports no path, and "NAV: ..." is logged once.
//
// Arrival (reachedDestination) is decided after each move by the first rule that holds:
//  1. the remaining distance along the path is at most max(stoppingDistance, 5 cm);
//  2. shared goal: the agent touches another whose destination lies within their two radii of its own, and that
//     other stands (arrived, stopped or pathless) or walks nearer the goal while this one is within two radii of
//     arriving; agents sent to one spot (an entrance, an exit) so gather around it instead of circling or pushing;
//  3. taken goal: the agent touches a standing agent that covers its goal (nearer to it than their two radii).
// "Touching" allows a gap of 10 cm to a walking agent and 35 cm to a standing one, which avoidance keeps at a
// distance. An arrived agent stops exactly: its velocity is cleared and the crowd no longer steers it. One that
// arrived by rule 2 or 3 walks on once those it waited for are 15 cm further away, so a waiter queued behind another
// at a counter takes the spot when it is free. A walker that gets no nearer its goal along the path for a second
// (avoidance can stall between a wall and someone standing in the way) side-steps past the nearest agent on the side
// with room, then walks on to its destination. Blocked again before it got a radius nearer than it was then
// (boxed in between a counter and people who stand, with no room on either side), it walks on through everyone for
// up to 3 s, until nobody stands within touching distance of it: the crowd neither steers it nor keeps it out of
// anyone, and nobody who stands is pushed. For its last two radii an agent walks straight in without avoidance,
// which would otherwise halt it short of a goal beside a standing neighbour. A destination it cannot reach (on a
// separate floor) is logged, and the agent arrives at the nearest point it can reach.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Navigation;

class NavAgent : public ComponentOf<NavAgent> {
 public:
  float speed = 3.5f;              ///< top speed, m/s
  float angularSpeed = 360.f;      ///< turning rate toward the velocity, degrees/s
  float acceleration = 8.f;        ///< m/s²
  float radius = 0.3f;             ///< keeps other agents this far, m (walls are kept at the baked agent radius)
  float stoppingDistance = 0.f;    ///< arrival distance along the path, m; below 5 cm counts as 5 cm

  NavAgent() = default;
  /// Copies the content fields only: a copy starts unplaced, with no path.
  NavAgent(const NavAgent& other);
  NavAgent& operator=(const NavAgent&) = delete;
  ~NavAgent() override;

  // --- Runtime ---------------------------------------------------------------------------------------------
  /// Sends the agent to the mesh point nearest `worldPoint`. Returns false and logs "NAV: ..." when the agent is not
  /// placed or the point is more than 0.5 m (horizontally) off the mesh; the previous path is then kept.
  bool SetDestination(Vec3 worldPoint);
  /// The mesh point the agent walks (or walked) to; its own position when it has no path.
  Vec3 destination() const;
  /// True from an accepted SetDestination until ResetPath or Warp, arrival included.
  bool hasPath() const;
  /// True while the path is being searched (an arrival is never reported then).
  bool pathPending() const;
  /// Distance left along the path, m, measured horizontally; 0 without a path. While the path is pending or after
  /// an arrival it is the straight distance to the destination.
  float remainingDistance() const;
  /// True once the agent has arrived (see the rules above), until the next SetDestination, ResetPath or Warp.
  bool reachedDestination() const;
  /// World velocity, m/s; zero when standing, stopped or unplaced.
  Vec3 velocity() const;
  /// A stopped agent stands still at once and keeps its path; resuming walks on along it.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  /// Changes the top speed (m/s, not below 0); a placed agent walks at it from the next step.
  void SetSpeed(float metresPerSecond);
  /// Puts the agent at the mesh point nearest `worldPoint` and clears its path. Returns false and logs "NAV: ..."
  /// when the point is more than 0.5 m off the mesh (the agent then stays where it was).
  bool Warp(Vec3 worldPoint);
  /// Forgets the path; the agent stands still where it is.
  void ResetPath();
  /// True when the agent stands on the mesh and can be given destinations.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;

  Navigation* nav_ = nullptr;  // set while registered
  int crowdIndex_ = -1;        // slot in the crowd while placed
  bool stopped_ = false;
  bool stopApplied_ = false;   // the crowd already holds the agent still
  bool hasPath_ = false;
  bool requestPending_ = false;  // the destination is not yet handed to the crowd
  bool arrived_ = false;
  bool avoiding_ = false;          // the crowd steers it around others: while it walks, not for its last steps
  bool waitingForOthers_ = false;  // arrived by the shared-goal or taken-goal rule
  bool unreachableReported_ = false;
  bool placementReported_ = false;
  Vec3 destination_{0.f};
  Vec3 lastPosition_{0.f};  // the object's world position as the navigation last wrote or read it
  Vec3 stepFrom_{0.f};      // where the crowd's latest step took the agent from
  // Blocked walking: the least distance left along the path so far, how long it has not shrunk, how many times in a
  // row it was blocked without getting nearer, the side step the agent is taking around whoever stands in its way,
  // and whether it passes through others.
  float leastRemaining_ = 0.f;
  float blockedFor_ = 0.f;
  int stalls_ = 0;
  float stalledAt_ = 0.f;     // the least distance left when the first of those blocks came
  bool sideStepping_ = false;
  Vec3 sideStep_{0.f};
  float sideStepLeft_ = 0.f;  // seconds of game time the side step may still take
  bool passingThrough_ = false;
  float passLeft_ = 0.f;      // seconds of game time it may still pass through others
};

}  // namespace platform
