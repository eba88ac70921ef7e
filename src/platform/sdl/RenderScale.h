#pragma once
// How large the 3D world is drawn before it is stretched over the window; the interface is always drawn at the
// window's full size so that text stays crisp. The window draws the world at full size unless the player asks for
// less (--render-scale): on Mesa's software rasteriser, stretching a smaller picture over a phone-sized window costs
// about as much as drawing the world at full size saves (bench/RenderBench.cpp, WindowFrameFullStore).

namespace platform::sdl {

/// A world of about this many pixels costs a software rasteriser what a 540 × 960 window does.
inline constexpr long kSoftwareWorldPixels = 600'000;

struct PixelSize {
  int width = 1, height = 1;
  bool operator==(const PixelSize&) const = default;
};

/// The world's picture for a window of `width` × `height` pixels drawn at `scale` of its width and height (clamped
/// to 0.1 … 1): never larger than the window, never empty.
PixelSize WorldSize(int width, int height, float scale);

/// The largest scale (at most 1) at which the world of a `width` × `height` window takes no more than `maxPixels`.
float ScaleForPixels(int width, int height, long maxPixels);

}  // namespace platform::sdl
