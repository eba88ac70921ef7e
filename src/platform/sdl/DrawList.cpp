#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/MeshEffects.h"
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

// An instance waiting for the sight lines to be settled: what carries it, and its model if it has one.
struct Pending {
  MeshInstance instance;
  const SceneObject* owner;
  const SceneObject* model;
  bool inSight;  ///< its box crosses a sight line and it may fade
};

struct Collector {
  const PoseFunction& pose;
  const ShadowSettings& settings;
  const SightLines& sight;
  double time;
  DrawList& out;
  std::vector<Footprint> loose;
  std::vector<ShadowGroup> groups;
  std::vector<Footprint> grounds;
  std::vector<Pending> pending;
  int sightLayerDepth = 0;  // how many of the objects being visited are on the sight lines' layer

  void Visit(const SceneObject& object, const Mat4& parentWorld, const SceneObject* model, bool kept) {
    if (!object.activeSelf()) return;
    Mat4 local = LocalMatrix(object);
    if (pose) local = local * pose(object);
    const Mat4 world = parentWorld * local;
    if (object.name() == "Mode") model = &object;
    kept = kept || &object == sight.keep;
    const bool onLayer = sight.onlyLayer >= 0 && object.layer() == sight.onlyLayer;
    sightLayerDepth += onLayer;
    for (const auto& component : object.components()) {
      if (!component->enabled()) continue;
      if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
        Add(*renderer, world, object, model, kept);
      else if (const auto* preview = dynamic_cast<const MeshPreview*>(component.get()))
        AddPreview(*preview);
      else if (const auto* burst = dynamic_cast<const ConfettiBurst*>(component.get()))
        AddConfetti(*burst, Vec3(world[3]));
    }
    for (const auto& child : object.children()) Visit(*child, world, model, kept);
    sightLayerDepth -= onLayer;
  }

  bool MayFade(bool kept) const {
    return !sight.segments.empty() && !kept && (sight.onlyLayer < 0 || sightLayerDepth > 0);
  }

  bool CrossesSight(const Footprint& f) const {
    for (const auto& [a, b] : sight.segments)
      if (SegmentCrossesBox(a, b, f.lo, f.hi)) return true;
    return false;
  }

  void Add(const MeshRenderer& renderer, const Mat4& world, const SceneObject& owner, const SceneObject* model,
           bool kept) {
    MeshInstance instance{KeyOf(renderer), world * PrimitiveMatrix(renderer), renderer.color};
    const Footprint f = FootprintOf(instance.model, renderer.shape);
    // Paper-thin things (decals, standing spots) lie flat and cast nothing.
    const bool casts = renderer.castShadow && f.hi.y - f.lo.y > 0.05f;
    const bool ground = IsGround(renderer.shape, f);
    if (ground)
      grounds.push_back(f);
    else if (casts && model && f.widest() <= settings.maxFootprint)
      GroupOf(model).parts.push_back(f);
    else if (casts)
      loose.push_back(f);
    const bool inSight = !ground && MayFade(kept) && CrossesSight(f);
    pending.push_back({instance, &owner, model, inSight});
  }

  // The source is drawn where it stands, whether or not it is active, and never fades or casts a shadow.
  void AddPreview(const MeshPreview& preview) {
    if (!preview.source) return;
    const SceneObject& source = *preview.source;
    const Mat4 parentWorld = source.parent() ? source.parent()->transform().localToWorld() : Mat4(1.f);
    Color tint = preview.tint;
    tint.w *= preview.CurrentOpacity();
    VisitPreview(source, parentWorld, tint);
  }

  void VisitPreview(const SceneObject& object, const Mat4& parentWorld, Color tint) {
    const Mat4 world = parentWorld * LocalMatrix(object);
    for (const auto& component : object.components()) {
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      if (!renderer || !renderer->enabled()) continue;
      out.transparent.push_back({KeyOf(*renderer), world * PrimitiveMatrix(*renderer), renderer->color * tint});
    }
    for (const auto& child : object.children()) VisitPreview(*child, world, tint);
  }

  void AddConfetti(const ConfettiBurst& burst, Vec3 origin) {
    if (!burst.IsPlaying(time)) return;
    const float t = float(time - burst.started());
    const MeshKey box{MeshRenderer::Shape::Box, 0};
    for (int i = 0; i < ConfettiBurst::Pieces; ++i) {
      const Vec3 at = origin + Vec3(0.f, 0.6f, 0.f) + burst.PieceOffset(i, t);
      const Mat4 spin = glm::rotate(Mat4(1.f), t * 9.f + float(i), glm::normalize(Vec3(1.f, float(i % 3), 0.5f)));
      const Mat4 model = glm::translate(Mat4(1.f), at) * spin *
                         glm::scale(Mat4(1.f), Vec3(burst.pieceSize, burst.pieceSize * 0.25f, burst.pieceSize * 0.7f));
      out.opaque.push_back({box, model, burst.PieceColor(i)});
    }
  }

  // What a sight line crosses fades whole: a model with all its parts, another object with all below it.
  void SettleSight() {
    std::vector<const SceneObject*> faded;
    for (const Pending& p : pending)
      if (p.inSight) faded.push_back(p.model ? p.model : p.owner);
    for (Pending& p : pending) {
      if (!faded.empty() && Faded(p, faded)) p.instance.color.w = std::min(p.instance.color.w, sight.opacity);
      (p.instance.color.w < 0.999f ? out.transparent : out.opaque).push_back(p.instance);
    }
  }

  static bool Faded(const Pending& p, const std::vector<const SceneObject*>& faded) {
    const auto isFaded = [&](const SceneObject* o) { return std::find(faded.begin(), faded.end(), o) != faded.end(); };
    if (p.model && isFaded(p.model)) return true;
    for (const SceneObject* o = p.owner; o; o = o->parent())
      if (isFaded(o)) return true;
    return false;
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

void CollectScene(const Scene& scene, const PoseFunction& pose, const ShadowSettings& shadows, DrawList& out,
                  const SightLines& sight, double time) {
  Collector collector{pose, shadows, sight, time, out, {}, {}, {}, {}};
  for (const auto& root : scene.roots()) collector.Visit(*root, Mat4(1.f), nullptr, false);
  collector.SettleSight();
  collector.EmitShadows();
}

bool SegmentCrossesBox(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi) {
  float enter = 0.f, leave = 1.f;
  const Vec3 d = b - a;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace platform::sdl
