/*
 * Remembers nearest-point answers by object address and reuses one only while the mesh change
 * count and the object's exact position are unchanged.
 */
#include "bot/MeshReach.h"

#include "platform/SceneObject.h"
#include "platform/nav/Navigation.h"

bool MeshReach::Reaches(const platform::Navigation& nav, const platform::SceneObject& object) {
  if (nav.meshChanges() != meshChanges_) {
    answers_.clear();
    meshChanges_ = nav.meshChanges();
  }
  const platform::Vec3 at = object.transform().position();
  const auto known = answers_.find(&object);
  // Comparing positions also covers a new object at an old address.
  if (known != answers_.end() && known->second.at == at) return known->second.reached;
  const bool reached = nav.NearestPoint(at, tolerance_).has_value();
  answers_[&object] = {at, reached};
  return reached;
}
