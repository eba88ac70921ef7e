/*
 * Paints the game icon at several sizes and compares each with a 256-pixel reference by corner and
 * edge alpha, covered area and colours on a grid. Positions are fractions of the picture, so one
 * point can be read at any size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/sdl/SpritePainter.h"

namespace {

using platform::sdl::Image;
using platform::sdl::PaintIcon;

// The pixel at (u, v) in 0..1 of the picture, whatever its size.
const std::uint8_t* At(const Image& image, float u, float v) {
  // The clamp matters at 1.0, which would otherwise land one past the last column or row.
  return image.At(std::min(int(u * float(image.width)), image.width - 1),
                  std::min(int(v * float(image.height)), image.height - 1));
}

// Share of pixels more than about half opaque, read from every fourth byte, the alpha; the image
// must not be empty.
double CoveredShare(const Image& image) {
  int covered = 0;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) covered += image.pixels[i] > 128;
  return double(covered) / double(image.width * image.height);
}

}  // namespace

// Each desktop size is painted at that size, not scaled: the same picture, sharp at every size.
TEST(GameIcon, IsTheSamePictureAtEveryDesktopSize) {
  const Image reference = PaintIcon(256);
  for (int size : {64, 128, 256}) {
    const Image icon = PaintIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(At(icon, 0.f, 0.f)[3], 0) << size << ": the corners stay clear of the rounded tile";
    EXPECT_EQ(At(icon, 0.5f, 0.05f)[3], 255) << size << ": the tile reaches near its edges";
    EXPECT_NEAR(CoveredShare(icon), CoveredShare(reference), 0.02) << size;
    double difference = 0.0;
    constexpr int kGrid = 24;
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        // Samples cell centres: the first, 0.5 / 24, is column 1 at 64 pixels and column 5 at 256.
        const float u = (float(x) + 0.5f) / kGrid, v = (float(y) + 0.5f) / kGrid;
        for (int c = 0; c < 4; ++c) difference += std::abs(int(At(icon, u, v)[c]) - int(At(reference, u, v)[c]));
      }
    EXPECT_LT(difference / (kGrid * kGrid * 4), 6.0) << size << ": mean difference from the 256-pixel icon";
  }
}
