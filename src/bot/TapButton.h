#pragma once
// The bot's finger on the interface: taps a button the way a finger does, with a pointer down and up at the
// button's centre on screen, so that the tap goes through the interface's own pointer routing.
namespace platform {
class Button;
class Engine;
class SceneObject;
}  // namespace platform

/// The pointer id of the bot's taps (the joystick finger uses another, so a tap never lifts the stick).
inline constexpr int TapPointerId = 8;

/// Whether a tap at the button's centre would reach it now: the button is active, enabled and interactable, and
/// the topmost pointer target under its centre is the button's own graphic or a graphic inside it.
bool CanTapButton(platform::Engine& engine, const platform::Button& button);
/// Queues a pointer down and up at the button's centre for the next frame (the click lands in that frame's input
/// step) and returns true; returns false, queueing nothing, when CanTapButton is false.
bool TapButton(platform::Engine& engine, const platform::Button& button);

/// The button on the object at `path` under `under`, or nullptr.
platform::Button* ButtonAt(const platform::SceneObject& under, const char* path);
/// The dialog is shown and its panel "Content" has grown to full size (not opening, not closing).
bool DialogFullyOpen(const platform::SceneObject& dialog);
