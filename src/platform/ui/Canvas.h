#pragma once
// The root of a user-interface tree: drawn over the screen (screen-space overlay) or as a flat panel in the world
// (world space). Only root canvases count; a Canvas below another canvas is laid out as a plain rectangle.
//
// A screen-space canvas places its own object so that world x and y of every element under it are screen pixels
// (origin bottom-left): the object sits at the screen's centre, scaled by the scale factor, unrotated, and its
// rectangle measures screen size / scale factor canvas units. Canvas units are those of the root's local space.
// "The screen" is the part above the screen's bottomInset (what a banner covers), so nothing is laid out under it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Camera;
class RectTransform;
class Scene;

class Canvas : public ComponentOf<Canvas> {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Order among screen-space canvases: higher draws later, on top, and takes the pointer first.
  int sortingOrder = 0;
  /// A world-space canvas turns to face the camera; one that does not keeps its own pose (a label lying on the
  /// floor) and is hidden behind what stands in front of it.
  bool faceCamera = true;
  /// The camera that sees a world-space canvas; nullptr means the main camera.
  Ref<Camera> worldCamera;

  void OnEnable() override;
  void OnDisable() override;

  bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
  /// No Canvas on any ancestor (remembered until the scene's tree changes).
  bool isRootCanvas() const;
  /// Screen pixels per canvas unit: the CanvasScaler's on this object for a screen-space canvas, else 1.
  float scaleFactor() const;
  /// The root rectangle's size in canvas units (screen / scale factor for a screen-space canvas).
  Vec2 canvasSize() const;
  /// The camera through which the pointer sees this canvas: nullptr for screen space.
  Camera* eventCamera() const;

  /// A screen point in canvas units relative to the canvas centre. For a world-space canvas, where the screen
  /// point's ray meets the canvas plane; (0, 0) when it does not.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  /// The inverse: the screen point (pixels) of a point in canvas units relative to the centre.
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;

  /// Puts a root screen-space canvas's object where the top of this file says (done by the layout).
  void PlaceOnScreen();

 private:
  /// The part of the screen the canvas covers: its size and its centre, pixels.
  Vec2 screenSize() const;
  Vec2 screenCentre() const;
  /// The last root check, valid while the scene's tree stays as it was; a copy starts without one.
  struct RootCheck {
    const Scene* scene = nullptr;
    unsigned long long version = 0;
    bool root = true;
    RootCheck() = default;
    RootCheck(const RootCheck&) {}
    RootCheck& operator=(const RootCheck&) { return *this; }
  };
  mutable RootCheck rootCheck_;
};

}  // namespace platform
