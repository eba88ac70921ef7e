/*
 * Paints sprites by name and samples their alpha, then checks that the atlas holds the same alpha.
 * The first tests loop over the catalogue for blank pictures and probe chosen spots for holes and
 * edges. The atlas test turns each entry's UV rectangle back into pixels and compares the centre
 * and the margin with a freshly painted sprite.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <gtest/gtest.h>

#include "platform/SpriteCatalog.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SpritePainter.h"

namespace {

using platform::kSpritePixels;
using platform::sdl::Image;
using platform::sdl::PaintSprite;

// Scaling by size - 1 keeps u = v = 1 on the last pixel, not one past it.
int Alpha(const Image& image, float u, float v) {
  return image.At(int(u * (kSpritePixels - 1)), int(v * (kSpritePixels - 1)))[3];
}

TEST(SpritePainter, EverySpriteOfTheCatalogueIsPainted) {
  for (const auto& info : platform::kSprites) {
    const Image sprite = PaintSprite(info.name);
    ASSERT_EQ(sprite.width, kSpritePixels);
    int covered = 0;
    // Steps through the alpha bytes only; more than a twentieth of the pixels must be over half
    // opaque.
    for (std::size_t i = 3; i < sprite.pixels.size(); i += 4) covered += sprite.pixels[i] > 128;
    EXPECT_GT(covered, kSpritePixels * kSpritePixels / 20) << info.name << " (" << info.looks << ") is blank";
  }
  // An unknown name gives a fully transparent picture, not an error.
  const Image unknown = PaintSprite("no_such_sprite");
  EXPECT_TRUE(std::all_of(unknown.pixels.begin(), unknown.pixels.end(), [](auto b) { return b == 0; }));
}

TEST(SpritePainter, ShapesHaveTheirHolesAndEdgesWhereTheyShould) {
  struct Probe {
    const char* sprite;
    float u, v;
    bool opaque;
  };
  const Probe probes[] = {
      {"circle", 0.5f, 0.5f, true},   {"circle", 0.02f, 0.02f, false}, {"ring", 0.5f, 0.5f, false},
      {"ring", 0.5f, 0.1f, true},     {"ring", 0.9f, 0.5f, true},      {"panel", 0.5f, 0.02f, true},
      {"panel", 0.01f, 0.01f, false}, {"coin", 0.5f, 0.5f, true},      {"joystick_knob", 0.5f, 0.5f, true},
      {"white", 0.0f, 0.0f, true},    {"bubble", 0.5f, 0.95f, true},   {"bubble", 0.1f, 0.95f, false},
  };
  for (const Probe& p : probes) {
    const int alpha = Alpha(PaintSprite(p.sprite), p.u, p.v);
    if (p.opaque)
      EXPECT_GT(alpha, 200) << p.sprite << " at " << p.u << "," << p.v;
    else
      EXPECT_LT(alpha, 30) << p.sprite << " at " << p.u << "," << p.v;
  }
  EXPECT_LT(PaintSprite("joystick_base").At(64, 64)[3], 128) << "the joystick base lets the floor show through";
}

TEST(SpriteAtlas, PacksEverySpriteWithItsBorderAndAMarginOfItsEdge) {
  const platform::sdl::SpriteAtlas atlas;
  for (const auto& info : platform::kSprites) {
    const auto* entry = atlas.Find(info.name);
    ASSERT_NE(entry, nullptr) << info.name;
    EXPECT_EQ(entry->border, info.border);
    const Image& image = atlas.image();
    // Adding 0.5 rounds, since a product such as 129.99 would otherwise be cut to 129.
    const int left = int(entry->uvMin.x * float(image.width) + 0.5f);
    const int top = int(entry->uvMin.y * float(image.height) + 0.5f);
    EXPECT_EQ(int(entry->uvMax.x * float(image.width) + 0.5f) - left, kSpritePixels);
    const Image sprite = PaintSprite(info.name);
    EXPECT_EQ(image.At(left + 64, top + 64)[3], sprite.At(64, 64)[3]) << info.name;
    EXPECT_EQ(image.At(left - 1, top + 64)[3], sprite.At(0, 64)[3]) << "the margin repeats the edge of " << info.name;
    // Fourth pixel beyond the right edge, so the margin must be at least four wide there.
    EXPECT_EQ(image.At(left + kSpritePixels + 3, top + 64)[3], sprite.At(kSpritePixels - 1, 64)[3]) << info.name;
  }
  EXPECT_EQ(atlas.Find("missing"), nullptr);
  std::string error;
  platform::sdl::SavePng(::testing::TempDir() + "sprites.png", atlas.image(), error);
}

}  // namespace
