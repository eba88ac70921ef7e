#pragma once
// Walks the shop keeper to goals for the autoplay bot: plans a path on the navigation mesh from the player to the
// goal, aims the joystick at the next corner of it, plans again as the goal moves or time passes, and sidesteps
// when the player makes no headway (caught on a corner or a customer).
#include <vector>

#include "platform/Math.h"

namespace platform {
class Engine;
}
class JoystickDriver;

class BotSteering {
 public:
  /// Seconds of game time between two plans toward the same goal.
  static constexpr float ReplanSeconds = 1.f;
  /// A corner counts as passed once the player is this close to it, world units.
  static constexpr float CornerReach = 0.45f;
  /// How far an end of a path may lie off the mesh, world units.
  static constexpr float MeshTolerance = 2.f;
  /// Less headway than StuckDistance (world units) in StuckSeconds of pushing is being stuck; a sidestep at right
  /// angles to the way follows, SidestepSeconds long and as many times longer as the player was stuck in a row.
  static constexpr float StuckSeconds = 0.75f;
  static constexpr float StuckDistance = 0.3f;
  static constexpr float SidestepSeconds = 0.35f;

  BotSteering(platform::Engine& engine, JoystickDriver& stick) : engine_(engine), stick_(stick) {}

  /// One frame of walking toward `goal` (world): true once the player stands within `radius` of it
  /// (horizontally), and the finger is lifted then. False without a player.
  bool WalkTo(platform::Vec3 goal, float radius);
  /// Lifts the finger and forgets the path.
  void Stop();
  /// Times the player got stuck and sidestepped.
  int stuckCount() const { return stuckCount_; }

 private:
  void Plan(platform::Vec3 from, platform::Vec3 goal);
  /// The way to go now: toward the next corner of the path, or straight at the goal after its last corner.
  platform::Vec2 Heading(platform::Vec3 from, platform::Vec3 goal);
  /// Watches the headway; true while a sidestep runs (its direction in `way`).
  bool Sidestepping(platform::Vec3 from, platform::Vec2& way);
  double Now() const;

  platform::Engine& engine_;
  JoystickDriver& stick_;
  std::vector<platform::Vec3> path_;
  size_t next_ = 0;
  platform::Vec3 plannedGoal_{0.f};
  double plannedAt_ = -1e9;
  bool walking_ = false;
  platform::Vec3 checkpoint_{0.f};  // where the player was when the headway was last measured
  double checkpointAt_ = 0.0;
  double sidestepUntil_ = -1.0;
  platform::Vec2 sidestep_{0.f};
  int stuckCount_ = 0;
  int stuckInARow_ = 0;
  float side_ = 1.f;
};
