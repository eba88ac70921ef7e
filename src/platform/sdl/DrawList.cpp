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

struct Collector {
  const PoseFunction& pose;
  const ShadowSettings& settings;
  DrawList& out;

  void Visit(const SceneObject& object, const Mat4& parentWorld) {
    if (!object.activeSelf()) return;
    Mat4 local = LocalMatrix(object);
    if (pose) local = local * pose(object);
    const Mat4 world = parentWorld * local;
    for (const auto& component : object.components()) {
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      if (renderer && renderer->enabled()) Add(*renderer, world);
    }
    for (const auto& child : object.children()) Visit(*child, world);
  }

  void Add(const MeshRenderer& renderer, const Mat4& world) {
    MeshInstance instance{KeyOf(renderer), world * PrimitiveMatrix(renderer), renderer.color};
    if (renderer.castShadow && renderer.shape != MeshRenderer::Shape::Plane) AddShadow(instance.model);
    (renderer.color.w < 0.999f ? out.transparent : out.opaque).push_back(instance);
  }

  // The blob covers the x-z footprint of the unit cube around the mesh and fades as the caster rises.
  void AddShadow(const Mat4& model) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
      const Vec3 w = Vec3(model * Vec4(corner, 1.f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    const Vec2 extent{hi.x - lo.x, hi.z - lo.z};
    if (std::max(extent.x, extent.y) > settings.maxFootprint) return;
    const float height = std::max(lo.y - settings.groundHeight, 0.f);
    const float fade = 1.f - height / settings.fadeHeight;
    if (fade <= 0.f || hi.y < settings.groundHeight) return;
    const Vec3 centre{(lo.x + hi.x) * 0.5f, settings.groundHeight, (lo.z + hi.z) * 0.5f};
    const Vec2 radii = extent * 0.5f * (1.15f + 0.25f * (1.f - fade)) + Vec2(0.06f);
    out.shadows.push_back({centre, radii, settings.strength * fade});
  }
};

}  // namespace

void CollectScene(const Scene& scene, const PoseFunction& pose, const ShadowSettings& shadows, DrawList& out) {
  Collector collector{pose, shadows, out};
  for (const auto& root : scene.roots()) collector.Visit(*root, Mat4(1.f));
}

}  // namespace platform::sdl
