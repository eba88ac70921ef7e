#pragma once
// What one frame of the 3D scene draws: a mesh instance per visible MeshRenderer (opaque and see-through apart)
// and the soft ground shadows of the casters. Built on the CPU from the scene tree, then handed to the GPU.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/MeshRenderer.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace platform::sdl {

/// Which unit mesh an instance uses. Capsules of different proportions need their own mesh, so the key carries
/// the height-to-diameter ratio in tenths.
struct MeshKey {
  MeshRenderer::Shape shape = MeshRenderer::Shape::Box;
  int capsuleTenths = 0;
  auto operator<=>(const MeshKey&) const = default;
};

struct MeshInstance {
  MeshKey key;
  Mat4 model{1.f};  ///< unit mesh → world
  Color color{1.f};
};

/// A round shadow lying on the ground.
struct ShadowBlob {
  Vec3 centre{0.f};  ///< on the ground
  Vec2 radii{0.5f};  ///< world units along x and z
  float strength = 0.f;  ///< darkness at the centre, 0..1
};

struct DrawList {
  std::vector<MeshInstance> opaque;
  std::vector<MeshInstance> transparent;  ///< colour alpha below 1, in scene order (sorted when drawn)
  std::vector<ShadowBlob> shadows;
  void Clear();
};

/// Extra local transform of an object for this frame (animation), or identity.
using PoseFunction = std::function<Mat4(const SceneObject&)>;

struct ShadowSettings {
  float groundHeight = 0.f;    ///< world y the shadows lie on where no ground is under them
  float maxFootprint = 6.f;    ///< casters wider than this (floors, walls) cast none, world units
  float fadeHeight = 4.f;      ///< a caster this high above the ground casts none, world units
  float strength = 0.34f;      ///< darkness under a caster that stands on the ground
};

/// What the view wants kept in sight, and the time its moving looks are drawn at.
struct SightLines {
  /// Anything whose box one of these world segments crosses is drawn see-through, at most at `opacity`: the parts
  /// of a model (below "Mode") all together, other objects with everything below them. Ground never fades.
  std::vector<std::pair<Vec3, Vec3>> segments;
  float opacity = 0.28f;
  /// Never faded, nor anything below it (the one being looked at); may be null.
  const SceneObject* keep = nullptr;
  /// When 0 or more, only objects on this layer (or below one on it) fade.
  int onlyLayer = -1;
};

/// Adds every enabled MeshRenderer of the active objects of `scene` (depth first, scene order) to `out`. The
/// primitives below an object named "Mode" (a model) share one shadow over their joint footprint, unless that is
/// wider than `maxFootprint`; other casters have one each. Shadows of models come after the others. A shadow lies
/// on the highest ground under its caster that is not above it: planes, and boxes that are wide (1 unit or more)
/// and thin (0.2 units at most, and under a quarter of their width), which cast none themselves; nor do things
/// 0.05 units thin or less. An active MeshPreview adds its source's primitives see-through (no shadows), an
/// active ConfettiBurst its flying pieces at game time `time`; `sight` fades what stands in the way.
void CollectScene(const Scene& scene, const PoseFunction& pose, const ShadowSettings& shadows, DrawList& out,
                  const SightLines& sight = {}, double time = 0.0);

/// Whether the segment from `a` to `b` passes through the axis-aligned box from `lo` to `hi`.
bool SegmentCrossesBox(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi);

/// Unit mesh → object local space for one renderer (its centre, size and shape proportions).
Mat4 PrimitiveMatrix(const MeshRenderer& renderer);
MeshKey KeyOf(const MeshRenderer& renderer);
/// Local translation × rotation × scale.
Mat4 LocalMatrix(const SceneObject& object);

}  // namespace platform::sdl
