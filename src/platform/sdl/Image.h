#pragma once
// An RGBA picture in memory, rows from the top, 8 bits per channel, alpha not premultiplied.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform::sdl {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width × height × 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}

  std::uint8_t* At(int x, int y) { return &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  }
  /// The pixel as a colour in 0..1; (0, 0) is the top-left.
  Color ColorAt(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
  }
  bool empty() const { return width == 0 || height == 0; }
};

}  // namespace platform::sdl
