#pragma once
// Clips the graphics below its object to its rectangle, for drawing and for pointer hits (a scroll view's
// viewport).
#include "platform/Component.h"

namespace platform {

class RectMask2D : public ComponentOf<RectMask2D> {};

}  // namespace platform
