#pragma once
// A sliding door: its two wings ("Left" and "Right") open while a person (customer, shop keeper or waiter) is in
// the box around it and close otherwise, a fixed 0.02 units a frame.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class Door : public platform::ComponentOf<Door> {
 public:
  /// Local x of the left wing when closed and when open; the right wing mirrors it.
  static constexpr float ClosedX = -2.05f;
  static constexpr float OpenX = -6.15f;
  /// Units a wing moves in one frame (not per second).
  static constexpr float StepPerFrame = 0.02f;

  // Set in the content.
  platform::Vec3 checkRadius{4.f, 2.f, 4.f};  ///< half extents of the box searched for people, world units

  // Found at start.
  platform::Ref<platform::SceneObject> left;
  platform::Ref<platform::SceneObject> right;

  bool isOpen = false;  ///< someone was in the box this frame

  /// Throws platform::ContentError when a wing is missing.
  void Start() override;
  /// Check, then move the wings one step.
  void Update() override;

  /// isOpen ← any collider overlapping the box (all layers, triggers included) is tagged "Customer", "Player" or
  /// "Waiter".
  void Check();
  /// One step toward open or closed, from wherever the wings are.
  void Move();
};
