/*
 * Feeds hand-built SDL events to an InputPump and checks what arrives in the platform::Input
 * behind it: pointer events, key states and the gamepad. The first fixture fixes the window and
 * screen sizes, calls Handle() directly and reads the queue back through Taken(), so it needs no
 * window or device. Keyboard steering takes one more step, FlushKeyboardStick(), after the keys
 * are handled. The second fixture uses SDL's own event queue with a virtual controller, where a
 * change reaches the pump once Drain() has passed it on.
 */
#include "platform/sdl/InputPump.h"

#include <gtest/gtest.h>

namespace {

using platform::PointerEvent;
using platform::Vec2;
using platform::sdl::InputPump;
using Kind = PointerEvent::Kind;

// `x` and `y` are window coordinates counted from the top left, as SDL reports them. The default
// `which` of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID marks a click that SDL derived from a
// touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left. The default
// device 1 is an ordinary touch device, unlike SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class InputPumpTest : public ::testing::Test {
 protected:
  // A window of 270 × 480 showing a screen of 540 × 960 pixels (a high-density display).
  void SetUp() override { pump.SetGeometry({270, 480}, {540, 960}); }

  // Taking empties the queue, so a second call returns just what was sent since the first.
  std::vector<PointerEvent> Taken() { return input.TakePointerEvents(); }

  // Declared before `pump`, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  platform::Input input;
  InputPump pump{input};
};

// Window points double to screen pixels and y flips to count from the bottom: (100, 400) becomes
// (200, 960 - 800) = (200, 160).
TEST_F(InputPumpTest, MouseDragsBecomePointerEventsInScreenPixelsFromTheBottomLeft) {
  pump.Handle(MouseMotion(10, 10));  // no button held: nothing
  pump.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 400));
  pump.Handle(MouseMotion(110, 380));
  pump.Handle(MouseButton(SDL_MOUSEBUTTONUP, 120, 360));
  const auto events = Taken();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[0].screen, Vec2(200, 160));
  EXPECT_EQ(events[1].kind, Kind::Drag);
  EXPECT_EQ(events[1].screen, Vec2(220, 200));
  EXPECT_EQ(events[2].kind, Kind::Up);
  EXPECT_EQ(events[2].screen, Vec2(240, 240));
  for (const auto& e : events) EXPECT_EQ(e.pointerId, 0);
}

// Both reports name the same spot: 0.5 of 270 is 135 and 0.25 of 480 is 120. Six events go in and
// three come out, and the finger's id starts at 1 because 0 is the mouse's.
TEST_F(InputPumpTest, ATouchCountsOnceThoughSdlAlsoReportsItAsAMouse) {
  pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  pump.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_TOUCH_MOUSEID));
  pump.Handle(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f));
  pump.Handle(MouseMotion(162, 120, SDL_TOUCH_MOUSEID));
  pump.Handle(Finger(SDL_FINGERUP, 7, 0.6f, 0.25f));
  pump.Handle(MouseButton(SDL_MOUSEBUTTONUP, 162, 120, SDL_TOUCH_MOUSEID));
  const auto events = Taken();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[0].screen, Vec2(270, 720));
  EXPECT_EQ(events[1].kind, Kind::Drag);
  EXPECT_EQ(events[2].kind, Kind::Up);
  EXPECT_GE(events[0].pointerId, 1) << "fingers have their own ids";
  pump.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(Taken().empty()) << "touches made from the mouse are dropped too";
}

TEST_F(InputPumpTest, TwoFingersKeepApartIds) {
  pump.Handle(Finger(SDL_FINGERDOWN, 40, 0.2f, 0.2f));
  pump.Handle(Finger(SDL_FINGERDOWN, 41, 0.8f, 0.8f));
  // Finger 41 is still down here, so 42 must take the id that 40 frees; sharing 41's would merge
  // two fingers into one pointer.
  pump.Handle(Finger(SDL_FINGERUP, 40, 0.2f, 0.2f));
  pump.Handle(Finger(SDL_FINGERDOWN, 42, 0.4f, 0.4f));
  const auto events = Taken();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_NE(events[0].pointerId, events[1].pointerId);
  EXPECT_EQ(events[2].pointerId, events[0].pointerId);
  EXPECT_EQ(events[3].pointerId, events[0].pointerId) << "a lifted finger's id is free again";
}

TEST_F(InputPumpTest, KeysReachTheGameByName) {
  pump.Handle(Key(SDL_KEYDOWN, SDLK_1));
  pump.Handle(Key(SDL_KEYDOWN, SDLK_1, true));
  EXPECT_TRUE(input.GetKeyDown("1"));
  EXPECT_TRUE(input.GetKey("1"));
  // Ends the frame in which the key went down. Without it the first press would still answer
  // GetKeyDown() and the repeat below would prove nothing.
  input.EndFrame();
  pump.Handle(Key(SDL_KEYDOWN, SDLK_1, true));
  EXPECT_FALSE(input.GetKeyDown("1")) << "a held key repeats without going down again";
  pump.Handle(Key(SDL_KEYUP, SDLK_1));
  EXPECT_FALSE(input.GetKey("1"));
  EXPECT_EQ(InputPump::KeyName(SDLK_UP), "up");
  EXPECT_EQ(InputPump::KeyName(SDLK_SPACE), "space");
}

TEST_F(InputPumpTest, ArrowsAndWasdDragTheJoystickAsAFingerWould) {
  // The anchor is a fraction of both screen sides, the reach a fraction of the width alone. The
  // first flush presses at the anchor and then drags away from it.
  const Vec2 anchor = InputPump::kKeyboardAnchor * Vec2(540, 960);
  const float reach = InputPump::kKeyboardReach * 540.f;
  pump.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
  pump.FlushKeyboardStick();
  auto events = Taken();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[0].screen, anchor);
  EXPECT_EQ(events[1].kind, Kind::Drag);
  EXPECT_EQ(events[1].screen, anchor + Vec2(reach, 0));
  EXPECT_EQ(events[1].pointerId, InputPump::kKeyboardPointer);

  pump.FlushKeyboardStick();
  EXPECT_TRUE(Taken().empty()) << "holding still sends nothing new";

  pump.Handle(Key(SDL_KEYDOWN, SDLK_w));
  pump.FlushKeyboardStick();
  events = Taken();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Drag);
  EXPECT_NEAR(events[0].screen.x - anchor.x, events[0].screen.y - anchor.y, 1e-3f) << "up and right: diagonal";
  // Two held keys do not lengthen the pull: x and y each get reach / √2, about 0.71 of it.
  EXPECT_NEAR(glm::length(events[0].screen - anchor), reach, 1e-3f);

  pump.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
  pump.Handle(Key(SDL_KEYUP, SDLK_w));
  pump.FlushKeyboardStick();
  events = Taken();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Up);
}

TEST_F(InputPumpTest, TheKeyboardWaitsWhileTheMouseSteers) {
  pump.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  pump.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
  pump.FlushKeyboardStick();
  EXPECT_EQ(Taken().size(), 1u) << "only the mouse's press";
  pump.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 100));
  // LEFT still counts as held, since no key-up came. The three events are the mouse's Up, then the
  // keyboard's Down and Drag.
  pump.FlushKeyboardStick();
  const auto events = Taken();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, Kind::Down);
  EXPECT_EQ(events[1].pointerId, InputPump::kKeyboardPointer);
}

TEST_F(InputPumpTest, LosingTheFocusLetsGoOfEverythingHeld) {
  pump.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  pump.Handle(MouseMotion(120, 100));
  pump.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  pump.Handle(Key(SDL_KEYDOWN, SDLK_1));
  // Discards the mouse's Down and Drag and the finger's Down, so the two events counted below come
  // from ReleaseAll().
  Taken();
  pump.ReleaseAll();
  const auto events = Taken();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Up);
  EXPECT_EQ(events[0].screen, Vec2(240, 760)) << "where the mouse last was";
  EXPECT_EQ(events[1].kind, Kind::Up);
  EXPECT_EQ(events[1].screen, Vec2(270, 480));
  EXPECT_FALSE(input.GetKey("1"));
  pump.Handle(MouseButton(SDL_MOUSEBUTTONUP, 120, 100));
  EXPECT_TRUE(Taken().empty()) << "the late release is not sent twice";
}

}  // namespace

namespace {

// SDL's virtual joysticks stand in for a controller plugged into the machine: added, moved, pressed and pulled
// out as a real one would be, through SDL's own events.
class ControllerHotPlug : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    Drain();
  }
  // Drains first, so that a pending removal reaches the pump while the subsystem is still running.
  void TearDown() override {
    Drain();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  /// Hands every pending SDL event to the pump.
  void Drain() {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) pump.Handle(e);
  }
  // Returns SDL's device index, negative on failure. Draining delivers the "added" event on which
  // the pump opens the controller; Opened() depends on that, as SDL_JoystickFromInstanceID() finds
  // open joysticks only.
  int Plug() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    Drain();
    return index;
  }
  /// The SDL joystick of the controller the pump opened last (virtual ones are driven through it).
  SDL_Joystick* Opened(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }

  platform::Input input;
  InputPump pump{input};
};

}  // namespace

TEST_F(ControllerHotPlug, AControllerPluggedInDrivesTheGamepadUntilItIsPulledOut) {
  EXPECT_FALSE(input.gamepad.connected());
  const int index = Plug();
  ASSERT_TRUE(input.gamepad.connected());
  SDL_Joystick* joystick = Opened(index);
  ASSERT_NE(joystick, nullptr);
  // Virtual values take effect at the next SDL_JoystickUpdate(), and Drain() then carries the
  // events over. 32767 is the end of the axis and reads as 1.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  Drain();
  EXPECT_NEAR(input.gamepad.leftStick().x, 1.f, 1e-3f);
  EXPECT_TRUE(input.gamepad.GetButtonDown(platform::GamepadButton::A));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: up on the screen
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickUpdate();
  Drain();
  EXPECT_GT(input.gamepad.leftStick().y, 0.9f);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Drain();
  EXPECT_FALSE(input.gamepad.connected());
  // The button was never let go and the stick was still pushed up, so the unplugging itself has to
  // clear both.
  EXPECT_FALSE(input.gamepad.GetButton(platform::GamepadButton::A));
  EXPECT_EQ(input.gamepad.leftStick(), Vec2(0.f));

  const int again = Plug();  // and back in
  EXPECT_TRUE(input.gamepad.connected());
  SDL_JoystickDetachVirtual(again);  // the pump closes it before the subsystem goes
  Drain();
  EXPECT_FALSE(input.gamepad.connected());
}
