/*
 * Drives the touch joystick with queued pointer events and checks where the background and knob
 * land, which state the knob reports and what its axes read. Each test calls Build first, since
 * that creates the canvas and sets the pointers the other helpers use. Every Down, Drag or Up also
 * runs one frame, so its effect can be checked at once. Touches take two routes: through the
 * full-screen area, which brings the joystick to the finger, or directly on the knob, which leaves
 * the joystick at home.
 */
#include "player/GestureController.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using platform::PointerEvent;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// A screen-space canvas of scale `scale` over the 540×960 screen with the joystick as the HUD lays it out: the
/// full-screen touch area, "Gesture" (200 units wide, hidden, home at the screen point (270, 200)) and its knob
/// "Core". With `knobTakesTouches` the joystick shows at rest and the knob can be touched itself.
class GestureTest : public ::testing::Test {
 protected:
  void Build(float scale = 1.f, bool knobTakesTouches = false) {
    auto canvas = std::make_unique<SceneObject>("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    auto& scaler = canvas->AddComponent<platform::CanvasScaler>();
    scaler.uiScaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = scale;

    SceneObject& area = canvas->CreateChild("Joystick");
    auto& areaRect = area.AddComponent<platform::RectTransform>();
    areaRect.anchorMin = {0.f, 0.f};
    areaRect.anchorMax = {1.f, 1.f};
    areaRect.sizeDelta = {0.f, 0.f};
    // Fully transparent, yet it still has to receive the touches that start the joystick.
    area.AddComponent<platform::Image>().color.a = 0.f;
    area.AddComponent<GestureBaseController>();

    gesture = &area.CreateChild("Gesture");
    auto& gestureRect = gesture->AddComponent<platform::RectTransform>();
    gestureRect.anchorMin = gestureRect.anchorMax = {0.5f, 0.f};
    gestureRect.sizeDelta = {200.f, 200.f};
    // The background takes no touches, so a finger on it reaches the area behind.
    gesture->AddComponent<platform::Image>().raycastTarget = false;
    // Hidden before the canvas joins the scene, so the knob is not yet initialised when the first
    // touch arrives.
    gesture->SetActive(false);

    SceneObject& core = gesture->CreateChild("Core");
    core.AddComponent<platform::RectTransform>().sizeDelta = {80.f, 80.f};
    core.AddComponent<platform::Image>().raycastTarget = knobTakesTouches;
    knob = &core.AddComponent<GestureController>();

    engine.scenes.CreateScene("Test").AddRoot(std::move(canvas));
    // Dividing by the scale keeps home on the same pixel: at scale 0.5, 400 units give 200 pixels.
    // The anchor at the bottom centre supplies x = 270.
    gestureRect.SetAnchoredPosition({0.f, 200.f / scale});
    gesture->SetActive(knobTakesTouches);
    engine.Frame(kFrame);
  }

  void Pointer(PointerEvent::Kind kind, Vec2 at) {
    engine.input.QueuePointer(PointerEvent{kind, at, 0});
    engine.Frame(kFrame);
  }
  void Down(Vec2 at) { Pointer(PointerEvent::Kind::Down, at); }
  void Drag(Vec2 at) { Pointer(PointerEvent::Kind::Drag, at); }
  void Up(Vec2 at) { Pointer(PointerEvent::Kind::Up, at); }

  // On this canvas world positions are screen pixels, so they compare directly with touch points.
  Vec2 KnobOnScreen() const { return Vec2(knob->transform().position()); }
  Vec2 GestureOnScreen() const { return Vec2(gesture->transform().position()); }

  platform::Engine engine;
  // Both stay null until Build runs; the scene owns the objects afterwards.
  SceneObject* gesture = nullptr;
  GestureController* knob = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

// The touch moves the background away from home, so moveBackPos must hold the position from before
// the move. The radius is half the 200-unit width.
TEST_F(GestureTest, TouchShowsTheJoystickUnderTheFingerAndTakesItsHomeAndRadius) {
  Build();
  EXPECT_FALSE(GestureController::IsInitialized());  // "Gesture" is hidden until the first touch
  Down({120.f, 500.f});
  ASSERT_EQ(GestureController::Instance(), knob);
  EXPECT_TRUE(gesture->activeSelf());
  EXPECT_EQ(knob->downType, DownType::Down);
  ExpectNear(knob->moveBackPos, {270.f, 200.f});
  EXPECT_FLOAT_EQ(knob->maxRadius, 100.f);
  ExpectNear(GestureOnScreen(), {120.f, 500.f});
  ExpectNear(KnobOnScreen(), {120.f, 500.f});
}

TEST_F(GestureTest, DragPutsTheKnobTowardTheFingerWithinMaxRadius) {
  struct Case {
    Vec2 drag;
    // Expected offset from the press point, which is also what the axes must read at scale 1. The
    // drag (-300, 400) is 500 long, so it shrinks by 100 / 500 to (-60, 80). Its finger ends at x
    // = -100, off the screen, and must still be followed.
    Vec2 knob;
  } cases[] = {
      {{300.f, 0.f}, {100.f, 0.f}},     // 300 px right with a radius of 100
      {{30.f, 40.f}, {30.f, 40.f}},     // inside the circle the knob follows the finger
      {{-300.f, 400.f}, {-60.f, 80.f}}, // clamped along the finger's direction
      {{0.f, -100.f}, {0.f, -100.f}},   // exactly on the rim
  };
  Build();
  const Vec2 press{200.f, 400.f};
  for (const Case& c : cases) {
    Down(press);
    Drag(press + c.drag);
    EXPECT_EQ(knob->downType, DownType::Move);
    ExpectNear(KnobOnScreen(), press + c.knob);
    EXPECT_NEAR(knob->Horizontal(), c.knob.x, 1e-3f);
    EXPECT_NEAR(knob->Vertical(), c.knob.y, 1e-3f);
    // Lifting the finger ends the touch, so the next case starts from a hidden joystick.
    Up(press + c.drag);
  }
}

// A zero offset has no direction, and normalising it would give NaN, which fails the exact
// comparisons with 0. The state stays Move because it tells that the finger has dragged, not that
// the knob is off centre.
TEST_F(GestureTest, DragBackOntoTheCentreLeavesTheKnobCentredWhileMoving) {
  Build();
  const Vec2 press{200.f, 400.f};
  Down(press);
  Drag(press + Vec2(60.f, 0.f));
  Drag(press);
  EXPECT_EQ(knob->downType, DownType::Move);
  ExpectNear(KnobOnScreen(), press);
  EXPECT_EQ(knob->Horizontal(), 0.f);
  EXPECT_EQ(knob->Vertical(), 0.f);
}

TEST_F(GestureTest, ReleaseCentresTheKnobAndHidesTheJoystickAtHome) {
  Build();
  Down({200.f, 400.f});
  Drag({500.f, 400.f});
  Up({500.f, 400.f});
  // One more frame without input: the released state has to last.
  engine.Frame(kFrame);
  EXPECT_EQ(knob->downType, DownType::Up);
  EXPECT_EQ(knob->Horizontal(), 0.f);
  EXPECT_EQ(knob->Vertical(), 0.f);
  EXPECT_FALSE(gesture->activeSelf());
  ExpectNear(GestureOnScreen(), {270.f, 200.f});
  EXPECT_EQ(knob->transform().localPosition(), Vec3(0.f));
}

TEST_F(GestureTest, TapWithoutDragGoesDownThenUp) {
  Build();
  Down({300.f, 300.f});
  EXPECT_EQ(knob->downType, DownType::Down);
  Up({300.f, 300.f});
  EXPECT_EQ(knob->downType, DownType::Up);
  EXPECT_FALSE(gesture->activeSelf());
}

TEST_F(GestureTest, ClickUpShowsTheJoystickButIgnoresDrags) {
  Build();
  Down({200.f, 400.f});
  // Set after the press, so the joystick is already showing when the drag arrives; the 200-pixel
  // drag must then change neither state, knob nor axes.
  knob->isClickUp = true;
  Drag({400.f, 400.f});
  EXPECT_EQ(knob->downType, DownType::Down);
  EXPECT_TRUE(gesture->activeSelf());
  ExpectNear(KnobOnScreen(), {200.f, 400.f});
  EXPECT_EQ(knob->Horizontal(), 0.f);
}

// The 300-pixel drag is clamped to 50 pixels, and 50 / 0.5 gives 100 units. Full tilt therefore
// reads the same on the axes at either canvas scale.
TEST_F(GestureTest, MaxRadiusIsMeasuredInScreenPixelsOnAScaledCanvas) {
  Build(0.5f);
  Down({200.f, 400.f});
  EXPECT_FLOAT_EQ(knob->maxRadius, 50.f);  // 200 units wide = 100 pixels on screen
  Drag({500.f, 400.f});
  ExpectNear(KnobOnScreen(), {250.f, 400.f});
  EXPECT_NEAR(knob->Horizontal(), 100.f, 1e-3f);  // the axes stay in the background's own units
}

TEST_F(GestureTest, TouchOnTheKnobItselfSteersAroundTheHomePosition) {
  Build(1.f, true);
  const Vec2 home{270.f, 200.f};
  // Ten pixels off centre is still on the knob, which is 80 wide.
  Down(home + Vec2(10.f, 0.f));
  EXPECT_EQ(knob->downType, DownType::Down);
  Drag(home + Vec2(10.f, 300.f));
  EXPECT_EQ(knob->downType, DownType::Move);
  // The direction is measured from home, not from the press point. The offset (10, 300) is about
  // 300.17 long, so the knob lands near (273.33, 299.94) rather than straight above home.
  ExpectNear(KnobOnScreen(), home + glm::normalize(Vec2(10.f, 300.f)) * 100.f);
  ExpectNear(GestureOnScreen(), home);  // the joystick itself stays put
  Up(home + Vec2(10.f, 300.f));
  EXPECT_EQ(knob->downType, DownType::Up);
  EXPECT_FALSE(gesture->activeSelf());
  ExpectNear(KnobOnScreen(), home);
}
