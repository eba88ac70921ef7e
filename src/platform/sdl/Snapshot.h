#pragma once
// Off-screen pictures of an engine's current frame, for tests and tools: a hidden window lends its GL context.
#include <optional>
#include <string>

#include "platform/sdl/Image.h"

namespace platform {
class Engine;
}

namespace platform::sdl {

/// Draws the engine's current state (without advancing it; the interface is laid out first) at `width` × `height`
/// pixels, the 3D world at `worldScale` of that size (see FrameRenderer::SetWorldScale). Nothing, with `why` set, when
/// no display or GL 3.3 context is available.
std::optional<Image> RenderSnapshot(Engine& engine, int width, int height, std::string& why, float worldScale = 1.f);

}  // namespace platform::sdl
