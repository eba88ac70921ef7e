#pragma once
// Base of everything the interface draws (images, texts): a colour, and whether it takes pointer events.
// A graphic needs a RectTransform on its object; without one it is neither drawn nor hit.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1.f, 1.f, 1.f, 1.f};
  /// Takes pointer events where it is drawn (even when fully transparent, as an invisible touch area).
  bool raycastTarget = true;
  /// The state colour a Button lays over its target graphic (normal, pressed, disabled); not content.
  Color tint{1.f, 1.f, 1.f, 1.f};

  /// The colour to draw with: color × tint.
  Color drawColor() const { return color * tint; }
  /// The rectangle on this object, or nullptr.
  RectTransform* rectTransform() const;
};

}  // namespace platform
