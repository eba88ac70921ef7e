/*
 * Separate helpers for motion paths, world-to-canvas conversion, scrolling to a list item,
 * counting numbers up, rich text and the game's time scale. The engine and main camera are looked
 * up on each call instead of being kept. Nevigate, Change and DelayByScaleTween go on working
 * after the call returns, so they hold a Ref to objects that may be destroyed meanwhile and test
 * it before use.
 */
#include "core/BaseUtils.h"

#include <regex>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

using platform::Vec2;
using platform::Vec3;

namespace {

// Throws instead of returning null, so callers use the result without a test.
const platform::Camera& MainCamera() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) throw platform::ContentError("no main camera in the active scene");
  return *camera;
}

const platform::RectTransform& RectOf(const platform::SceneObject& object) {
  const auto* rect = object.GetComponent<platform::RectTransform>();
  if (!rect) throw platform::ContentError("\"" + object.Path() + "\" has no RectTransform");
  return *rect;
}

// The normalised position that brings `item` to the centre of `viewport`; axes that cannot scroll keep `now`.
Vec2 NevigateTarget(const platform::RectTransform& item, const platform::ScrollRect& scrollRect,
                    const platform::RectTransform& viewport, const platform::RectTransform& content, Vec2 now) {
  const platform::Transform& scroll = scrollRect.transform();
  // Both centres are turned into the scroll view's axes, so their difference is in the view's own
  // units. Leaving out the view's position does no harm, as it would cancel in the subtraction.
  const Vec3 i = scroll.InverseTransformVector(BaseUtils::ConvertLocalPosToWorldPos(item));
  const Vec3 v = scroll.InverseTransformVector(BaseUtils::ConvertLocalPosToWorldPos(viewport));
  const Vec2 hidden = content.rect().size() - viewport.rect().size();
  Vec2 target = now;
  // With 400 units hidden, a position of 0.5 and an item 100 to the right of the viewport's
  // centre, the target is 0.5 + 100 / 400 = 0.75. Clamping stops at the content's ends, so items
  // near an edge may stay off centre. The test for hidden size also keeps the division from
  // meeting zero.
  for (int axis = 0; axis < 2; ++axis)
    if (hidden[axis] > 0.f) target[axis] = platform::Clamp01(now[axis] - (v[axis] - i[axis]) / hidden[axis]);
  return target;
}

// Sets the scroll view's normalised position, then takes back any movement of the content along the axes that
// must stay (setting a position moves the content even along an axis that cannot scroll).
void SetScrollingAxes(platform::ScrollRect& scrollRect, const platform::RectTransform& viewport,
                      platform::Transform& content, Vec2 position, glm::bvec2 scrolls) {
  const Vec3 before = content.position();
  scrollRect.SetNormalizedPosition(position);
  if (scrolls.x && scrolls.y) return;
  const platform::Transform& view = viewport.transform();
  // Measured in the viewport's axes, because the world axes need not line up with the directions
  // the view scrolls in.
  Vec3 shift = view.InverseTransformVector(content.position() - before);
  if (!scrolls.x) shift.x = 0.f;
  if (!scrolls.y) shift.y = 0.f;
  content.SetPosition(before + view.TransformVector(shift));
}

}  // namespace

// --- Motion ---------------------------------------------------------------------------------------------------

std::vector<Vec3> BaseUtils::CreateBallPath(Vec3 startTrans, Vec3 endTrans, float height) {
  // This is the curve's control point, which the path does not reach: between level ends, a height
  // of 4 makes the ball peak 2 above them.
  const Vec3 center = (startTrans + endTrans) * 0.5f + platform::kUp * height;
  std::vector<Vec3> path;
  path.reserve(BallPathPointCount);
  // Starts one step along the curve, so the start itself is left out, while the last point has t =
  // 1 and is exactly the end.
  for (int i = 0; i < BallPathPointCount; ++i)
    path.push_back(GetBezierPoint(float(i + 1) / float(BallPathPointCount), startTrans, center, endTrans));
  return path;
}

Vec3 BaseUtils::GetBezierPoint(float t, Vec3 start, Vec3 center, Vec3 end) {
  const float u = 1.f - t;
  return u * u * start + 2.f * t * u * center + t * t * end;
}

Vec3 BaseUtils::GetMoneyDownPos(const platform::Transform& transform, float scope) {
  platform::Engine& engine = platform::Engine::Get();
  platform::Physics& physics = engine.System<platform::Physics>();
  const unsigned obstacles = engine.layers.Mask({"Ob"});
  // Each attempt picks a spot in the square of half-width scope and casts from y = 4 down to y =
  // -1 against the "Ob" layer; a miss means the spot is free. The attempt limit keeps a crowded
  // area from looping forever.
  for (int attempt = 0; attempt < MoneyDownPosAttempts; ++attempt) {
    const float dx = engine.random.Range(-scope, scope);
    const Vec3 p = transform.position();
    const float dz = engine.random.Range(-scope, scope);
    platform::RaycastHit hit;
    if (!physics.Raycast({p.x + dx, 4.f, p.z + dz}, -platform::kUp, hit, 5.f, obstacles))
      return {p.x + dx, p.y + 0.25f, p.z + dz};
  }
  // Every attempt was blocked, so the drop lands at the transform's own place, unchecked.
  return transform.position() + platform::kUp * 0.25f;
}

// --- Screen and canvas ----------------------------------------------------------------------------------------

Vec2 BaseUtils::WoldToUiPos(Vec3 current, const platform::RectTransform& uiCanvas) {
  const Vec3 s = MainCamera().WorldToScreenPoint(current);
  const platform::Screen& screen = platform::Engine::Get().screen;
  const float w = float(screen.width), h = float(screen.height);
  const Vec2 size = uiCanvas.rect().size();
  // Moves the origin to the middle of the screen and scales to the canvas: on a screen 1000 wide
  // and a canvas 500 wide, x = 750 becomes 125.
  return {(s.x - w / 2.f) / w * size.x, (s.y - h / 2.f) / h * size.y};
}

Vec2 BaseUtils::WorldToCanvasPoint(const platform::Canvas& canvas, Vec3 worldPos) {
  const Vec3 s = MainCamera().WorldToScreenPoint(worldPos);
  const auto local =
      platform::ScreenPointToLocalPointInRectangle(RectOf(canvas.gameObject()), Vec2(s), canvas.eventCamera());
  // When the conversion yields no point, the result is (0, 0).
  return local.value_or(Vec2(0.f));
}

Vec3 BaseUtils::ConvertLocalPosToWorldPos(const platform::RectTransform& target) {
  const platform::Rect rect = target.rect();
  // Leads from the pivot to the rectangle's centre: a 200 by 100 rectangle with pivot (0, 1) gives
  // (100, -50).
  const Vec3 offset{(0.5f - target.pivot.x) * rect.width, (0.5f - target.pivot.y) * rect.height, 0.f};
  const Vec3 localCentre = target.transform().localPosition() + offset;
  const platform::SceneObject* parent = target.gameObject().parent();
  // TransformPoint belongs to the parent because localPosition is given in the parent's space;
  // without a parent, local is already world.
  return parent ? parent->transform().TransformPoint(localCentre) : localCentre;
}

platform::TweenHandle BaseUtils::Nevigate(const platform::RectTransform& item, platform::ScrollRect& scrollRect,
                                          const platform::RectTransform& viewport, platform::SceneObject& content) {
  const platform::RectTransform& contentRect = RectOf(content);
  const Vec2 hidden = contentRect.rect().size() - viewport.rect().size();
  const glm::bvec2 scrolls{hidden.x > 0.f, hidden.y > 0.f};
  // Worked out once, so the tween does not follow an item that moves later.
  const Vec2 target = NevigateTarget(item, scrollRect, viewport, contentRect, scrollRect.normalizedPosition());
  // The scroll view is the tween's target: the getter and setter never outlive it; the other two may go first.
  platform::Ref<const platform::RectTransform> view(&viewport);
  platform::Ref<platform::SceneObject> moved(&content);
  auto get = [&scrollRect] { return scrollRect.normalizedPosition(); };
  auto set = [&scrollRect, view, moved, scrolls](Vec2 position) {
    if (view && moved) SetScrollingAxes(scrollRect, *view, moved->transform(), position, scrolls);
  };
  return platform::Tweens::To<Vec2>(get, set, target, NevigateDuration).SetTarget(scrollRect);
}

platform::Routine BaseUtils::Change(int oldMoney, int addNum, int change_speed, platform::Ref<platform::Text> text,
                                    std::function<void()> callback) {
  co_await platform::WaitForSeconds(0.1);
  if (change_speed > 0) {
    // The steps together last about one second whatever change_speed is; a higher value only makes
    // them finer.
    const double stepTime = 1.0 / change_speed;
    const int divisor = addNum / change_speed;
    const int remainder = addNum - divisor * change_speed;
    // The last step takes the remainder so the sum is exact: adding 107 in 10 steps makes nine
    // steps of 10 and one of 17.
    for (int i = 0; i < change_speed; ++i) {
      oldMoney += divisor + (i == change_speed - 1 ? remainder : 0);
      // If the text is destroyed, the count still runs out and the callback still comes.
      if (text) text->text = std::to_string(oldMoney);
      co_await platform::WaitForSeconds(stepTime);
    }
  }
  // Also reached when change_speed is zero or less; then only the first 0.1 s passes and the text
  // is left untouched.
  if (callback) callback();
}

// --- Rich text ------------------------------------------------------------------------------------------------

std::string BaseUtils::DeviceDescribe(const std::string& describe, const std::string& value, const std::string& color,
                                      int size) {
  return describe + " <color=" + color + "><size=" + std::to_string(size) + ">" + value + "</size></color>";
}

std::string BaseUtils::DeviceDescribe(const std::string& describe, const std::string& color) {
  return "<color=" + color + ">" + describe + "</color>";
}

std::string BaseUtils::StripHtml(const std::string& strhtml) {
  static const std::regex tags("<[^>]+>|</[^>]+>");
  static const std::regex spaces("(&nbsp;)+");
  // Tags go first, so that "&nbsp;" entities parted only by a tag join into one run and become a
  // single space.
  return std::regex_replace(std::regex_replace(strhtml, tags, ""), spaces, " ");
}

// --- Lists, buttons, animations -------------------------------------------------------------------------------

void BaseUtils::ResetBtnClickListener(platform::UiEvent& event, std::function<void()> action) {
  // Clearing first means repeated calls leave one action instead of stacking them; listeners added
  // elsewhere go too.
  event.RemoveAllListeners();
  event.AddListener(std::move(action));
}

void BaseUtils::DelayByScaleTween(platform::Component& owner, float seconds, std::function<void()> then) {
  platform::Ref<platform::Component> alive(&owner);
  // The scale tween serves as a timer. It shows nothing when the owner is already at scale 1; any
  // other scale is drawn to 1 over the delay.
  platform::Tweens::Scale(owner.transform(), platform::Vec3(1.f), seconds)
      .SetEase(platform::Ease::Linear)
      .OnComplete([alive, then = std::move(then)] {
        if (alive) then();
      });
}

float BaseUtils::GetAnimationLengthByName(const platform::Animator& animator, const std::string& name) {
  for (const platform::AnimationClip& clip : animator.animationClips())
    if (clip.name == name) return clip.length;
  // An unknown name gives 0, so a wait built on the result ends at once; among clips of equal name
  // the first counts.
  return 0.f;
}

// --- Game time ------------------------------------------------------------------------------------------------

void BaseUtils::StopGame() {
  platform::Log::Line("暂停游戏");
  platform::Engine::Get().time.timeScale = 0.f;
}

void BaseUtils::StartGame() {
  platform::Log::Line("开始游戏");
  // Sets normal speed outright: one call ends any number of StopGame calls, and a different scale
  // from before the pause does not come back.
  platform::Engine::Get().time.timeScale = 1.f;
}
