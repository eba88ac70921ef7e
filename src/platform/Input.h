#pragma once
// Key presses and pointer events of the current frame. Front-ends (window, input script, bot) feed it before the
// frame; the UI routes the pointer events; components ask for keys.
#include <set>
#include <string>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Math.h"

namespace platform {

struct PointerEvent {
  enum class Kind { Down, Drag, Up };
  Kind kind;
  Vec2 screen;  ///< pixels, origin at the bottom-left of the screen (y up)
  int pointerId = 0;
};

class Input {
 public:
  /// A key went down this frame ("1", "w", "up", ...).
  bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) > 0; }
  /// A key is held.
  bool GetKey(const std::string& key) const { return keysHeld_.count(key) > 0; }
  /// The game's window is in front (always, headless); the window front-end sets it as the player leaves and returns.
  bool Focused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

  void PressKey(const std::string& key) {
    keysDown_.insert(key);
    keysHeld_.insert(key);
  }
  void ReleaseKey(const std::string& key) { keysHeld_.erase(key); }
  void QueuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
  /// The window came back to the front this frame (the player returns to the game).
  void GainFocus() { focusGained_ = true; }
  bool FocusGained() const { return focusGained_; }

  /// Hands the queued pointer events of this frame to the router and empties the queue.
  std::vector<PointerEvent> TakePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointerQueue_);
    return out;
  }
  /// Called after the frame: keys and gamepad buttons that went down are no longer "down this frame".
  void EndFrame() {
    keysDown_.clear();
    gamepad.EndFrame();
    focusGained_ = false;
  }

  /// The game controller, when one is connected.
  Gamepad gamepad;

 private:
  std::set<std::string> keysDown_;
  std::set<std::string> keysHeld_;
  std::vector<PointerEvent> pointerQueue_;
  bool focusGained_ = false;
  bool focused_ = true;
};

}  // namespace platform
