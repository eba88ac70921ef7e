#pragma once
// Two looks the window adds to the primitives, with no effect on play: a see-through preview of another object's
// model, and a burst of confetti. Headless runs ignore them.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

/// Draws the MeshRenderers under `source` see-through where they stand, even while `source` is inactive, as long as
/// this component's object is active: what an offered building will become. No shadows.
class MeshPreview : public ComponentOf<MeshPreview> {
 public:
  Ref<SceneObject> source;
  /// Opacity at `fill` 0, 0..1; it rises toward `fullOpacity` as `fill` grows to 1.
  float opacity = 0.3f;
  float fullOpacity = 0.75f;
  /// How much of the preview is done, 0..1 (a building's share of its price already paid).
  float fill = 0.f;
  /// Colour multiplied into the source's own.
  Color tint{1.f, 1.f, 1.f, 1.f};

  /// The opacity the preview is drawn with now.
  float CurrentOpacity() const;
};

/// Confetti that flies up and out from the object's position and falls back, for `seconds` after Play. The pieces
/// follow a fixed pattern: nothing is drawn from the game's random numbers.
class ConfettiBurst : public ComponentOf<ConfettiBurst> {
 public:
  static constexpr int Pieces = 48;
  float seconds = 1.2f;   ///< game time the pieces fly
  float spread = 3.f;     ///< horizontal speed of the fastest piece, world units per second
  float rise = 5.f;       ///< upward speed at the start, world units per second
  float gravity = 9.f;    ///< world units per second squared
  float pieceSize = 0.14f;

  /// Starts a burst at game time `now` (seconds); a burst already flying starts again.
  void Play(double now);
  bool IsPlaying(double now) const { return started_ >= 0.0 && now - started_ < seconds; }
  /// Where piece `i` (0..Pieces-1) is `t` seconds into the burst, relative to the object's position, and its colour.
  Vec3 PieceOffset(int i, float t) const;
  Color PieceColor(int i) const;
  double started() const { return started_; }

 private:
  double started_ = -1.0;
};

}  // namespace platform
