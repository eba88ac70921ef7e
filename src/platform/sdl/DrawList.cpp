#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace platform::sdl {

void DrawList::Clear() {
  opaque.clear();
  transparent.clear();
  shadows.clear();
}

Mat4 LocalMatrix(const SceneObject& object) {
  const Transform& t = object.transform();
  return glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1.f), t.localScale());
}

MeshKey KeyOf(const MeshRenderer& renderer) {
  MeshKey key{renderer.shape, 0};
  if (renderer.shape == MeshRenderer::Shape::Capsule) {
    const float diameter = std::max(std::abs(renderer.size.x), 1e-4f);
    key.capsuleTenths = std::clamp(int(std::lround(std::abs(renderer.size.y) / diameter * 10.f)), 10, 200);
  }
  return key;
}

Mat4 PrimitiveMatrix(const MeshRenderer& renderer) {
  const Vec3 s = renderer.size;
  Vec3 scale = s;
  switch (renderer.shape) {
    case MeshRenderer::Shape::Cylinder: scale = {s.x, s.y, s.x}; break;
    case MeshRenderer::Shape::Capsule: scale = Vec3(s.x); break;  // the mesh already has the height
    default: break;
  }
  return glm::translate(Mat4(1.f), renderer.center) * glm::scale(Mat4(1.f), scale);
}

namespace {

// The world-space box around a primitive's unit cube.
struct Footprint {
  Vec3 lo{1e30f}, hi{-1e30f};
  void Add(const Footprint& o) {
    lo = glm::min(lo, o.lo);
    hi = glm::max(hi, o.hi);
  }
  float widest() const { return std::max(hi.x - lo.x, hi.z - lo.z); }
};

// A plane's unit mesh is flat: only its square counts, not the cube around it.
Footprint FootprintOf(const Mat4& model, MeshRenderer::Shape shape) {
  Footprint f;
  const float halfHeight = shape == MeshRenderer::Shape::Plane ? 0.f : 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? halfHeight : -halfHeight, (i & 4) ? 0.5f : -0.5f};
    const Vec3 w = Vec3(model * Vec4(corner, 1.f));
    f.lo = glm::min(f.lo, w);
    f.hi = glm::max(f.hi, w);
  }
  return f;
}

// The primitives of one model (below an object named "Mode", the scene's name for a model) cast a single blob
// over their joint footprint, so a character has one shadow rather than one per limb.
struct ShadowGroup {
  const SceneObject* model;
  std::vector<Footprint> parts;
};

// Flat things the shadows fall on: planes, and boxes that are wide and thin (floor slabs, carpets, standing
// spots). Slabs cast no shadow themselves.
bool IsGround(MeshRenderer::Shape shape, const Footprint& f) {
  if (shape == MeshRenderer::Shape::Plane) return true;
  if (shape != MeshRenderer::Shape::Box) return false;
  const float height = f.hi.y - f.lo.y;
  const float narrow = std::min(f.hi.x - f.lo.x, f.hi.z - f.lo.z);
  return height <= 0.2f && height <= 0.25f * narrow && f.widest() >= 1.f;
}

struct Collector {
  const PoseFunction& pose;
  const ShadowSettings& settings;
  DrawList& out;
  std::vector<Footprint> loose;
  std::vector<ShadowGroup> groups;
  std::vector<Footprint> grounds;

  void Visit(const SceneObject& object, const Mat4& parentWorld, const SceneObject* model) {
    if (!object.activeSelf()) return;
    Mat4 local = LocalMatrix(object);
    if (pose) local = local * pose(object);
    const Mat4 world = parentWorld * local;
    if (object.name() == "Mode") model = &object;
    for (const auto& component : object.components()) {
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      if (renderer && renderer->enabled()) Add(*renderer, world, model);
    }
    for (const auto& child : object.children()) Visit(*child, world, model);
  }

  void Add(const MeshRenderer& renderer, const Mat4& world, const SceneObject* model) {
    MeshInstance instance{KeyOf(renderer), world * PrimitiveMatrix(renderer), renderer.color};
    const Footprint f = FootprintOf(instance.model, renderer.shape);
    // Paper-thin things (decals, standing spots) lie flat and cast nothing.
    const bool casts = renderer.castShadow && f.hi.y - f.lo.y > 0.05f;
    if (IsGround(renderer.shape, f))
      grounds.push_back(f);
    else if (casts && model && f.widest() <= settings.maxFootprint)
      GroupOf(model).parts.push_back(f);
    else if (casts)
      loose.push_back(f);
    (renderer.color.w < 0.999f ? out.transparent : out.opaque).push_back(instance);
  }

  ShadowGroup& GroupOf(const SceneObject* model) {
    if (groups.empty() || groups.back().model != model) {
      auto it = std::find_if(groups.begin(), groups.end(), [&](const ShadowGroup& g) { return g.model == model; });
      if (it != groups.end()) return *it;
      groups.push_back({model, {}});
    }
    return groups.back();
  }

  void EmitShadows() {
    for (const Footprint& f : loose) Emit(f);
    // A model too wide for one blob (a whole area's fittings) keeps a blob per primitive.
    for (const ShadowGroup& group : groups) {
      Footprint joint;
      for (const Footprint& part : group.parts) joint.Add(part);
      if (joint.widest() <= settings.maxFootprint) {
        Emit(joint);
        continue;
      }
      for (const Footprint& part : group.parts) Emit(part);
    }
  }

  // The highest ground under the caster's centre that is not above its bottom; the default ground without one.
  float GroundUnder(const Footprint& f) const {
    const Vec2 centre{(f.lo.x + f.hi.x) * 0.5f, (f.lo.z + f.hi.z) * 0.5f};
    float best = settings.groundHeight;
    bool found = false;
    for (const Footprint& g : grounds) {
      const bool under = centre.x >= g.lo.x && centre.x <= g.hi.x && centre.y >= g.lo.z && centre.y <= g.hi.z;
      if (!under || g.hi.y > f.lo.y + 0.05f) continue;
      if (!found || g.hi.y > best) best = g.hi.y;
      found = true;
    }
    return best;
  }

  // The blob covers the x-z footprint and fades as the caster rises above its ground.
  void Emit(const Footprint& f) {
    const Vec2 extent{f.hi.x - f.lo.x, f.hi.z - f.lo.z};
    if (std::max(extent.x, extent.y) > settings.maxFootprint) return;
    const float ground = GroundUnder(f);
    const float height = std::max(f.lo.y - ground, 0.f);
    const float fade = 1.f - height / settings.fadeHeight;
    if (fade <= 0.f || f.hi.y < ground) return;
    const Vec3 centre{(f.lo.x + f.hi.x) * 0.5f, ground, (f.lo.z + f.hi.z) * 0.5f};
    const Vec2 radii = extent * 0.5f * (1.15f + 0.25f * (1.f - fade)) + Vec2(0.06f);
    out.shadows.push_back({centre, radii, settings.strength * fade});
  }
};

}  // namespace

void CollectScene(const Scene& scene, const PoseFunction& pose, const ShadowSettings& shadows, DrawList& out) {
  Collector collector{pose, shadows, out, {}, {}, {}};
  for (const auto& root : scene.roots()) collector.Visit(*root, Mat4(1.f), nullptr);
  collector.EmitShadows();
}

}  // namespace platform::sdl
