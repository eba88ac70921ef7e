/*
 * Checks the way from raw gamepad state to pointer events. Gamepad reshapes the stick and tracks
 * buttons by frame, and GamepadStick turns a leaning stick into the down, drag and up of a
 * pointer. Step sends only what has changed since the step before, and taking the events empties
 * the queue, so each check sees the last step alone.
 */
#include "platform/Gamepad.h"

#include <gtest/gtest.h>

#include "platform/Input.h"

using platform::Gamepad;
using platform::GamepadButton;
using platform::GamepadStick;
using platform::PointerEvent;
using platform::Vec2;
using Kind = PointerEvent::Kind;

TEST(Gamepad, TheStickRestsInsideItsDeadZoneAndGrowsFromItsEdge) {
  struct Case {
    Vec2 raw;
    Vec2 stick;
  };
  // The lean is measured from the edge of the dead zone. The cases fit an edge at 0.25: (0.625 -
  // 0.25) / (1 - 0.25) = 0.5, and (0.2, 0.1), about 0.22 long, counts as rest.
  const Case cases[] = {
      {{0.f, 0.f}, {0.f, 0.f}},     {{0.2f, 0.1f}, {0.f, 0.f}},   {{1.f, 0.f}, {1.f, 0.f}},
      {{0.f, -1.f}, {0.f, -1.f}},   {{0.625f, 0.f}, {0.5f, 0.f}}, {{0.6f, 0.8f}, {0.6f, 0.8f}},
      {{1.f, 1.f}, {0.70710678f, 0.70710678f}},  // a square gate's corner leans no further than full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw.x << ", " << c.raw.y);
    Gamepad pad;
    pad.SetLeftStick(c.raw);
    EXPECT_NEAR(pad.leftStick().x, c.stick.x, 1e-5f);
    EXPECT_NEAR(pad.leftStick().y, c.stick.y, 1e-5f);
  }
}

TEST(Gamepad, AButtonIsDownForOneFrameAndUnpluggingLetsGoOfEverything) {
  Gamepad pad;
  pad.SetConnected(true);
  pad.Press(GamepadButton::A);
  EXPECT_TRUE(pad.GetButtonDown(GamepadButton::A));
  pad.Press(GamepadButton::A);  // held, not pressed again
  // Ends the "down" state of the button but not the hold.
  pad.EndFrame();
  EXPECT_FALSE(pad.GetButtonDown(GamepadButton::A));
  EXPECT_TRUE(pad.GetButton(GamepadButton::A));
  pad.SetLeftStick({1.f, 0.f});
  pad.SetConnected(false);
  EXPECT_FALSE(pad.GetButton(GamepadButton::A));
  EXPECT_EQ(pad.leftStick(), Vec2(0.f));
}

TEST(GamepadStick, LeaningPressesAtTheJoystickAndDragsItsWayAndRestingLetsGo) {
  platform::Input input;
  GamepadStick stick;
  const Vec2 screen{540.f, 960.f};
  const Vec2 anchor = GamepadStick::kAnchor * screen;
  stick.Step(input, screen);
  EXPECT_TRUE(input.TakePointerEvents().empty()) << "a resting stick touches nothing";

  input.gamepad.SetConnected(true);
  input.gamepad.SetLeftStick({0.f, 1.f});
  stick.Step(input, screen);
  auto events = input.TakePointerEvents();
  // One step sends both: the press at the anchor, then the drag away from it.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[0].screen, anchor);
  EXPECT_EQ(events[1].kind, Kind::Drag);
  EXPECT_NEAR(events[1].screen.y - anchor.y, GamepadStick::kReach * 540.f, 1e-3f);
  EXPECT_EQ(events[1].pointerId, GamepadStick::kPointer);

  stick.Step(input, screen);
  EXPECT_TRUE(input.TakePointerEvents().empty()) << "held still: nothing new";
  input.gamepad.SetLeftStick({-1.f, 0.f});
  stick.Step(input, screen);
  events = input.TakePointerEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Drag);
  EXPECT_LT(events[0].screen.x, anchor.x);

  input.gamepad.SetConnected(false);  // unplugged mid-drag
  stick.Step(input, screen);
  events = input.TakePointerEvents();
  // Unplugging puts the stick at rest, and the next step lifts the pointer, which would otherwise
  // stay down.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Up);
  EXPECT_FALSE(stick.pressed());
}
