#pragma once
// Easing curves of the tween engine: each maps the linear progress of a tween (0 at its start, 1 at its end) to
// the fraction of the change that is applied.
namespace platform {

enum class Ease {
  Linear,
  /// Fast start, slowing toward the end: 1 − (1 − t)². The default of every tween (sequences default to Linear).
  OutQuad,
  /// Overshoots the end value (by about 10 % at t ≈ 0.6, overshoot 1.70158) before settling on it.
  OutBack,
  /// Flashes: full change by t = 1/3, back to the start by 2/3, full change again at the end (a triangle wave of
  /// three strokes, so it always ends on the end value).
  Flash,
};

/// The eased fraction at progress `t` (clamped to 0..1). Every ease gives exactly 0 at t = 0 and exactly 1 at 1;
/// OutBack exceeds 1 in between.
float EvaluateEase(Ease ease, float t);

}  // namespace platform
