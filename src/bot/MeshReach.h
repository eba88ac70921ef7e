#pragma once
// Which objects the navigation mesh reaches, remembered: money on the floor lies still, so the answer for a pile
// holds until the pile moves or the mesh changes, and the bot asks about every pile a few times a second.
#include <unordered_map>

#include "platform/Math.h"

namespace platform {
class Navigation;
class SceneObject;
}  // namespace platform

class MeshReach {
 public:
  /// `tolerance`: how far off the mesh, in m, an object may lie and still count as reached.
  explicit MeshReach(float tolerance) : tolerance_(tolerance) {}

  /// True when the mesh has a point within the tolerance of where `object` stands.
  bool Reaches(const platform::Navigation& nav, const platform::SceneObject& object);

 private:
  struct Answer {
    platform::Vec3 at;
    bool reached;
  };
  float tolerance_;
  unsigned long long meshChanges_ = 0;
  std::unordered_map<const platform::SceneObject*, Answer> answers_;  // keys are never dereferenced
};
