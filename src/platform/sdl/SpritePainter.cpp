/*
 * Paints the interface's sprites and the game's icon in code, from signed distance functions.
 * PaintSprite looks a name up in kPainters and hands that painter a fresh SpriteCanvas; the
 * painter fills its shapes in order, later ones over earlier ones, and Finish turns the result
 * into 8-bit pixels. Shapes are written in the coordinates of a kSpritePixels square, and the
 * canvas maps its own pixels into that space, which lets PaintIcon reuse the sprite painters at
 * another size and place. Reordering the fills of a painter changes its picture.
 */
#include "platform/sdl/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/SpriteCatalog.h"

namespace platform::sdl {

namespace {

constexpr float kSize = float(kSpritePixels);
constexpr float kPi = std::numbers::pi_v<float>;

// --- Signed distances in sprite pixels (negative inside), y down -------------------------------------------------

float Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// `half` includes the rounding: the box is shrunk by `radius` and the distance then grows by it
// again. The length term measures points beyond the shrunken box, the min/max term the depth
// within it. At the centre of a box with half (62, 52) and radius 30, q is (−32, −22), so the
// result is 0 − 22 − 30 = −52, the way to the nearest edge.
float RoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// h is where the nearest point lies along a–b; clamping it gives the line round ends of `radius`.
// The 1e-6 floor avoids a division by zero when a equals b, and the shape is then a circle.
float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
  return glm::length(pa - ba * h) - radius;
}

// Any simple polygon (even-odd rule).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  // d holds the squared distance to the nearest edge, so a single root at the end is enough. The
  // list must not be empty, because v[0] is read here, and neighbouring points must differ,
  // because each edge's squared length is a divisor.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // An edge counts when p.y lies within its height span and p is on the chosen side of it; each
    // one flips the sign, so an odd number ends negative, meaning inside, for either winding.
    // Using ≥ at one end and < at the other counts a vertex shared by two edges only once.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A ring segment from angle `from` to `to` (radians, y down so angles turn clockwise on screen).
float Arc(Vec2 p, Vec2 centre, float radius, float thickness, float from, float to) {
  const Vec2 d = p - centre;
  float angle = std::atan2(d.y, d.x);
  // atan2 gives −π to π, so the angle is raised by full turns until it reaches `from`. For an arc
  // from π to 2π, straight up is −π/2, becomes 3π/2 and is inside. Turns are only added, so `from`
  // must not be below −π.
  auto within = [&](float a) {
    while (a < from) a += 2.f * kPi;
    return a <= to;
  };
  if (within(angle)) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
  // Beyond the sweep the nearer end point decides, which closes the arc with round caps half as
  // wide as `thickness`.
  const Vec2 a = centre + Vec2(std::cos(from), std::sin(from)) * radius;
  const Vec2 b = centre + Vec2(std::cos(to), std::sin(to)) * radius;
  return std::min(glm::length(p - a), glm::length(p - b)) - thickness * 0.5f;
}

using Distance = std::function<float(Vec2)>;
using Shade = std::function<Color(Vec2)>;

// A square of straight-alpha colour that shapes are laid over, each with its own anti-aliased edge. Shapes are
// given in sprite pixels (0..kSpritePixels) whatever the square's own size, so a picture paints at any size; Place
// draws the following shapes shrunk into a part of the square.
class SpriteCanvas {
 public:
  // Starts fully transparent. A canvas twice as wide as kSpritePixels has scale_ 0.5, so its pixel
  // 100 lies at sprite pixel 50. `pixels` must be positive, since it is a divisor.
  explicit SpriteCanvas(int pixels = kSpritePixels)
      : pixels_(pixels), scale_(kSize / float(pixels)), colour_(std::size_t(pixels) * std::size_t(pixels), Color(0.f)) {}

  /// The following shapes' square of sprite pixels lands `zoom` times as large with its top-left at `at`.
  void Place(Vec2 at, float zoom) {
    // Replaces the earlier placement instead of adding to it, and holds until the next call.
    at_ = at;
    zoom_ = zoom;
  }

  // Tiles whose centre lies well outside the shape are skipped: the distances change by at most about a pixel
  // per pixel, so nothing in such a tile is covered.
  void Fill(const Distance& distance, const Shade& shade) {
    constexpr int kTile = 8;
    for (int ty = 0; ty < pixels_; ty += kTile) {
      for (int tx = 0; tx < pixels_; tx += kTile) {
        const Vec2 centre{float(tx) + kTile / 2.f, float(ty) + kTile / 2.f};
        // A tile's corners are 4·√2 ≈ 5.7 pixels from its centre and coverage starts below a
        // distance of 0.5, so an exact distance needs a margin of about 6.2. The limit of 1.5 × 8
        // + 2 = 14 leaves slack for distances that are only approximate.
        if (PixelDistance(distance, centre) > kTile * 1.5f + 2.f) continue;
        for (int y = ty; y < std::min(ty + kTile, pixels_); ++y) {
          for (int x = tx; x < std::min(tx + kTile, pixels_); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // The edge fades over one pixel of the canvas, whatever its scale: a distance of −0.5
            // or less covers the pixel fully, 0 covers half and 0.5 or more nothing. Sampling at
            // the pixel's centre, hence the 0.5 in p, keeps the shape from shifting.
            const float coverage = std::clamp(0.5f - PixelDistance(distance, p), 0.f, 1.f);
            // The shade also gets sprite coordinates, so a gradient moves and shrinks with its
            // shape after Place.
            if (coverage > 0.f) Over(colour_[std::size_t(y * pixels_ + x)], shade(Local(p)), coverage);
          }
        }
      }
    }
  }
  void Fill(const Distance& distance, Color colour) {
    Fill(distance, [colour](Vec2) { return colour; });
  }
  // A soft shape: alpha falls from `inner` to 0 at `outer` distance from `centre`.
  void Glow(Vec2 centre, float inner, float outer, Color colour) {
    Fill([&](Vec2 p) { return Circle(p, centre, outer); },
         [&](Vec2 p) {
           // The falloff is squared, so it fades out gently at the rim. In PaintShadow, with inner
           // 20 and outer 63, a point 41.5 from the centre has t = 0.5 and keeps a quarter of the
           // alpha: 0.6 × 0.25 = 0.15. `outer` must be larger than `inner`, or the division fails.
           const float t = std::clamp((glm::length(p - centre) - inner) / (outer - inner), 0.f, 1.f);
           return Color(Vec3(colour), colour.w * (1.f - t) * (1.f - t));
         });
  }

  Image Finish() const {
    // The colours stay straight-alpha, not multiplied by their alpha. Rounding instead of
    // truncating takes 0.5 to 128.
    Image image(pixels_, pixels_);
    for (std::size_t i = 0; i < colour_.size(); ++i)
      for (int c = 0; c < 4; ++c) image.pixels[i * 4 + std::size_t(c)] = std::uint8_t(std::lround(Clamp01(colour_[i][c]) * 255.f));
    return image;
  }

 private:
  // Blends in straight alpha: both colours are weighted by their share of the alpha, then divided
  // by the total. White at alpha 0.5 over opaque black gives out = 1 and mid grey. Over an empty
  // pixel out equals a, so the source colour is kept unchanged and soft edges do not darken. The
  // early return avoids 0 / 0 when both are transparent.
  static void Over(Color& dst, Color src, float coverage) {
    const float a = src.w * coverage;
    const float out = a + dst.w * (1.f - a);
    if (out <= 0.f) return;
    dst = Color((Vec3(src) * a + Vec3(dst) * dst.w * (1.f - a)) / out, out);
  }

  // At the default size and place both are exact identities, so the interface's sprites stay bit for bit.
  Vec2 Local(Vec2 pixel) const { return (pixel * scale_ - at_) / zoom_; }
  // Converts the shape's distance from sprite pixels to canvas pixels, which Fill's edge and tile
  // limits are measured in. With zoom_ 0.5 and scale_ 0.25, a distance of 3 becomes 6.
  float PixelDistance(const Distance& distance, Vec2 pixel) const { return distance(Local(pixel)) * zoom_ / scale_; }

  int pixels_;
  float scale_;  ///< sprite pixels per pixel of this square
  Vec2 at_{0.f};
  float zoom_ = 1.f;
  std::vector<Color> colour_;
};

Color Rgb(int r, int g, int b, float a = 1.f) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a); }

const Color kWhite{1.f};
const Color kOutline = Rgb(70, 74, 90);
constexpr Vec2 kMid{kSize / 2.f, kSize / 2.f};

// Vertical gradient from `top` to `bottom` between rows y0 and y1.
Shade Vertical(Color top, Color bottom, float y0 = 0.f, float y1 = kSize) {
  // Rows above y0 take `top` and rows below y1 take `bottom`. The lambda copies its values, so the
  // shade can outlive this call; y0 and y1 must differ.
  return [=](Vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f)); };
}

// --- Shapes --------------------------------------------------------------------------------------------------

void PaintWhite(SpriteCanvas& c) { c.Fill([](Vec2 p) { return RoundBox(p, kMid, Vec2(kSize), 0.f); }, kWhite); }

void PaintPanel(SpriteCanvas& c) { c.Fill([](Vec2 p) { return RoundBox(p, kMid, Vec2(62.f), 36.f); }, kWhite); }

void PaintPanelFrame(SpriteCanvas& c) {
  // The absolute value turns the box into its outline and the 4 taken off makes that a band 8
  // pixels wide. Half size 58 + 4 = 62 and corner radius 32 + 4 = 36 make its outer edge match
  // PaintPanel's, so change the two together.
  c.Fill([](Vec2 p) { return std::abs(RoundBox(p, kMid, Vec2(58.f), 32.f)) - 4.f; }, kWhite);
}

void PaintButton(SpriteCanvas& c) {
  // The dark box reaches 2 + 60 = 62 below the middle and the light one −3 + 58 = 55, so 7 pixels
  // of the dark one show as a lip along the bottom.
  c.Fill([](Vec2 p) { return RoundBox(p, kMid + Vec2(0.f, 2.f), Vec2(62.f, 60.f), 40.f); }, Color(0.78f, 0.78f, 0.8f, 1.f));
  c.Fill([](Vec2 p) { return RoundBox(p, kMid - Vec2(0.f, 3.f), Vec2(62.f, 58.f), 40.f); },
         Vertical(kWhite, Color(0.93f, 0.93f, 0.95f, 1.f), 20.f, 110.f));
}

// Sliced at half its size, the round ends stay round however long the bar grows.
void PaintBar(SpriteCanvas& c) { c.Fill([](Vec2 p) { return Circle(p, kMid, 62.f); }, kWhite); }

void PaintTag(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    const float box = RoundBox(p, kMid - Vec2(0.f, 6.f), Vec2(62.f, 52.f), 30.f);
    const float notch = Polygon(p, {{52.f, 104.f}, {76.f, 104.f}, {64.f, 122.f}});
    // The smaller of two distances is the union of both shapes, so one fill covers their overlap
    // once.
    return std::min(box, notch);
  }, kWhite);
}

void PaintCircle(SpriteCanvas& c) { c.Fill([](Vec2 p) { return Circle(p, kMid, 62.f); }, kWhite); }

void PaintRing(SpriteCanvas& c) {
  // A half thickness of 9 around radius 53 gives a ring from 44 to 62, the same outer radius as
  // PaintCircle.
  c.Fill([](Vec2 p) { return std::abs(Circle(p, kMid, 53.f)) - 9.f; }, kWhite);
}

void PaintRingThin(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return std::abs(Circle(p, kMid, 58.f)) - 3.5f; }, kWhite);
}

void PaintGlow(SpriteCanvas& c) { c.Glow(kMid, 0.f, 63.f, kWhite); }

void PaintShadow(SpriteCanvas& c) { c.Glow(kMid, 20.f, 63.f, Color(0.f, 0.f, 0.f, 0.6f)); }

void PaintBubble(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    const float body = RoundBox(p, kMid - Vec2(0.f, 10.f), Vec2(58.f, 48.f), 30.f);
    const float tail = Polygon(p, {{48.f, 100.f}, {80.f, 100.f}, {64.f, 124.f}});
    return std::min(body, tail);
  }, kWhite);
}

void PaintDot(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return Circle(p, kMid, 62.f); }, kWhite);
  c.Fill([](Vec2 p) { return Circle(p, kMid, 50.f); }, Vertical(Rgb(255, 96, 88), Rgb(226, 44, 52)));
}

void PaintJoystickBase(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return Circle(p, kMid, 62.f); }, Color(1.f, 1.f, 1.f, 0.28f));
  // This rim, from 56 to 62, lies over the translucent disc, so the alpha there is 0.85 + 0.28 ×
  // 0.15 = 0.892.
  c.Fill([](Vec2 p) { return std::abs(Circle(p, kMid, 59.f)) - 3.f; }, Color(1.f, 1.f, 1.f, 0.85f));
}

void PaintJoystickKnob(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return Circle(p, kMid, 62.f); }, Rgb(190, 194, 206));
  c.Fill([](Vec2 p) { return Circle(p, kMid - Vec2(0.f, 3.f), 57.f); }, Vertical(kWhite, Rgb(232, 235, 242)));
}

void PaintArrow(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    const float shaft = RoundBox(p, {64.f, 40.f}, {16.f, 34.f}, 6.f);
    const float head = Polygon(p, {{18.f, 62.f}, {110.f, 62.f}, {64.f, 120.f}});
    // Taking 2 off a distance grows the shape by 2 pixels all round and rounds its outer corners,
    // including the tip of the head.
    return std::min(shaft, head) - 2.f;
  }, kWhite);
}

// `grow` widens every part by the same amount: it is added to the radius of the segments and taken
// off the distance of the box. PaintHand can so lay a 5-pixel outline under the white hand from
// the same numbers.
float HandShape(Vec2 p, float grow) {
  const float finger = Segment(p, {58.f, 20.f}, {58.f, 70.f}, 12.f + grow);
  const float palm = RoundBox(p, {68.f, 88.f}, {28.f, 26.f}, 14.f) - grow;
  const float thumb = Segment(p, {40.f, 84.f}, {26.f, 70.f}, 9.f + grow);
  const float knuckles = Segment(p, {78.f, 66.f}, {94.f, 70.f}, 10.f + grow);
  return std::min({finger, palm, thumb, knuckles});
}

void PaintHand(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return HandShape(p, 5.f); }, kOutline);
  c.Fill([](Vec2 p) { return HandShape(p, 0.f); }, kWhite);
}

void PaintTick(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    return std::min(Segment(p, {22.f, 66.f}, {52.f, 96.f}, 11.f), Segment(p, {52.f, 96.f}, {106.f, 34.f}, 11.f));
  }, kWhite);
}

void PaintCross(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    return std::min(Segment(p, {28.f, 28.f}, {100.f, 100.f}, 11.f), Segment(p, {100.f, 28.f}, {28.f, 100.f}, 11.f));
  }, kWhite);
}

void PaintPlus(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    return std::min(Segment(p, {64.f, 22.f}, {64.f, 106.f}, 12.f), Segment(p, {22.f, 64.f}, {106.f, 64.f}, 12.f));
  }, kWhite);
}

// --- Pictures ------------------------------------------------------------------------------------------------

float DollarSign(Vec2 p, Vec2 centre, float scale) {
  // The sign is designed around its own origin; dividing the point by `scale` and multiplying the
  // result by it keeps the distance in sprite pixels, so edges stay equally sharp. The upper arc
  // runs from its lowest point round the left side to the right, the lower one from its highest
  // point round the right side to the left. Both start at the origin, which joins them into an S.
  const Vec2 q = (p - centre) / scale;
  const float upper = Arc(q, {0.f, -11.f}, 11.f, 7.f, kPi * 0.5f, kPi * 2.f - 0.15f);
  const float lower = Arc(q, {0.f, 11.f}, 11.f, 7.f, -kPi * 0.5f, kPi - 0.15f);
  const float bar = Segment(q, {0.f, -30.f}, {0.f, 30.f}, 3.2f);
  return std::min({upper, lower, bar}) * scale;
}

void PaintCoin(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return Circle(p, kMid + Vec2(0.f, 2.f), 61.f); }, Rgb(196, 124, 20));
  c.Fill([](Vec2 p) { return Circle(p, kMid - Vec2(0.f, 2.f), 58.f); }, Vertical(Rgb(255, 222, 89), Rgb(250, 176, 36)));
  c.Fill([](Vec2 p) { return std::abs(Circle(p, kMid - Vec2(0.f, 2.f), 46.f)) - 2.5f; }, Rgb(232, 150, 28, 0.8f));
  // This dark copy sits 2 pixels right of and 2 below the light copy painted next, so it shows as
  // the sign's shadow.
  c.Fill([](Vec2 p) { return DollarSign(p, kMid + Vec2(1.f, 0.f), 1.25f); }, Rgb(210, 120, 16));
  c.Fill([](Vec2 p) { return DollarSign(p, kMid - Vec2(1.f, 2.f), 1.25f); }, Rgb(255, 246, 200));
}

void PaintCash(SpriteCanvas& c) {
  for (int i = 0; i < 3; ++i) {
    // The centres rise through 84, 68 and 52, so each note covers the one before except for a
    // 16-pixel strip at its bottom.
    const Vec2 centre{64.f, 84.f - float(i) * 16.f};
    c.Fill([=](Vec2 p) { return RoundBox(p, centre, {54.f, 22.f}, 6.f); }, Rgb(46, 142, 76));
    c.Fill([=](Vec2 p) { return RoundBox(p, centre - Vec2(0.f, 2.f), {50.f, 18.f}, 5.f); }, Rgb(120, 206, 120));
    c.Fill([=](Vec2 p) { return Circle(p, centre - Vec2(0.f, 2.f), 10.f); }, Rgb(64, 160, 86));
  }
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36° apart alternate between the two radii. With y down, −90° points straight up,
    // so i = 0 is the top tip and i = 1 an inner corner at −54°.
    const float a = -kPi / 2.f + float(i) * kPi / 5.f;
    const float r = (i % 2 == 0) ? outer : inner;
    points.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return points;
}

void PaintStar(SpriteCanvas& c) {
  const auto outline = StarPoints(kMid + Vec2(0.f, 6.f), 62.f, 28.f);
  const auto body = StarPoints(kMid + Vec2(0.f, 6.f), 54.f, 24.f);
  c.Fill([&](Vec2 p) { return Polygon(p, outline) - 2.f; }, Rgb(222, 140, 20));
  c.Fill([&](Vec2 p) { return Polygon(p, body); }, Vertical(Rgb(255, 236, 110), Rgb(255, 186, 40), 10.f, 110.f));
}

void PaintLock(SpriteCanvas& c) {
  // With y down, π to 2π is the upper half of the ring. Its ends lie at x = 64 ± 26, so 38 and 90,
  // where the two segments continue it at half its thickness as their radius. The body is painted
  // afterwards to cover their lower ends.
  c.Fill([](Vec2 p) { return Arc(p, {64.f, 56.f}, 26.f, 12.f, kPi, 2.f * kPi); }, Rgb(150, 156, 170));
  c.Fill([](Vec2 p) { return Segment(p, {38.f, 56.f}, {38.f, 66.f}, 6.f); }, Rgb(150, 156, 170));
  c.Fill([](Vec2 p) { return Segment(p, {90.f, 56.f}, {90.f, 66.f}, 6.f); }, Rgb(150, 156, 170));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 88.f}, {44.f, 32.f}, 10.f); }, Vertical(Rgb(122, 130, 150), Rgb(88, 94, 112), 56.f, 120.f));
  c.Fill([](Vec2 p) { return std::min(Circle(p, {64.f, 82.f}, 8.f), Segment(p, {64.f, 84.f}, {64.f, 100.f}, 4.f)); },
         Rgb(44, 48, 60));
}

void PaintGift(SpriteCanvas& c) {
  const Color ribbon = Rgb(255, 214, 64);
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 86.f}, {48.f, 34.f}, 6.f); }, Vertical(Rgb(240, 72, 84), Rgb(200, 40, 60), 52.f, 120.f));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 50.f}, {54.f, 12.f}, 5.f); }, Rgb(255, 96, 104));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 80.f}, {9.f, 42.f}, 2.f); }, ribbon);
  // A sweep from −π to π is a whole turn, so each loop of the bow is a closed ring.
  c.Fill([](Vec2 p) { return Arc(p, {46.f, 28.f}, 14.f, 8.f, -kPi, kPi); }, ribbon);
  c.Fill([](Vec2 p) { return Arc(p, {82.f, 28.f}, 14.f, 8.f, -kPi, kPi); }, ribbon);
}

const Color kScreen = Rgb(92, 178, 246);

void PaintPhone(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, {30.f, 58.f}, 12.f); }, Rgb(52, 58, 76));
  c.Fill([](Vec2 p) { return RoundBox(p, kMid - Vec2(0.f, 4.f), {24.f, 46.f}, 4.f); },
         Vertical(Rgb(130, 210, 255), Rgb(70, 140, 236), 20.f, 108.f));
  c.Fill([](Vec2 p) { return Circle(p, {64.f, 114.f}, 4.f); }, Rgb(150, 156, 176));
}

void PaintTablet(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, {46.f, 60.f}, 12.f); }, Rgb(200, 206, 218));
  // Adding 3 shrinks the same box by 3 pixels, which leaves the darker fill below visible as an
  // even rim.
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, {46.f, 60.f}, 12.f) + 3.f; }, Rgb(228, 232, 240));
  c.Fill([](Vec2 p) { return RoundBox(p, kMid - Vec2(0.f, 2.f), {38.f, 50.f}, 4.f); },
         Vertical(Rgb(140, 214, 255), Rgb(80, 150, 238), 14.f, 112.f));
  c.Fill([](Vec2 p) { return Circle(p, {64.f, 119.f}, 2.5f); }, Rgb(150, 156, 176));
}

void PaintLaptop(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 56.f}, {44.f, 32.f}, 6.f); }, Rgb(64, 70, 88));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 56.f}, {38.f, 26.f}, 2.f); }, Vertical(Rgb(140, 214, 255), Rgb(80, 150, 238), 30.f, 82.f));
  c.Fill([](Vec2 p) { return Polygon(p, {{14.f, 94.f}, {114.f, 94.f}, {124.f, 108.f}, {4.f, 108.f}}) - 2.f; },
         Vertical(Rgb(206, 212, 224), Rgb(160, 166, 182), 92.f, 110.f));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 100.f}, {14.f, 2.f}, 1.f); }, Rgb(130, 136, 152));
}

void PaintMonitor(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 92.f}, {8.f, 16.f}, 2.f); }, Rgb(150, 156, 172));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 112.f}, {30.f, 5.f}, 4.f); }, Rgb(120, 126, 144));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 50.f}, {58.f, 40.f}, 7.f); }, Rgb(52, 58, 76));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 48.f}, {52.f, 33.f}, 2.f); }, Vertical(Rgb(150, 220, 255), Rgb(84, 150, 236), 16.f, 82.f));
}

void PaintTelevision(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return std::min(Segment(p, {30.f, 96.f}, {22.f, 112.f}, 4.f), Segment(p, {98.f, 96.f}, {106.f, 112.f}, 4.f)); },
         Rgb(80, 86, 104));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 60.f}, {62.f, 40.f}, 8.f); }, Rgb(40, 44, 58));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 60.f}, {55.f, 33.f}, 3.f); },
         [](Vec2 p) {
           // One t drives two blends: pink to yellow over the left half, then yellow to blue over
           // the right. At t = 0.5 the colour is pure yellow, at 0.75 half yellow and half blue.
           const float t = std::clamp((p.x - 10.f) / 108.f, 0.f, 1.f);
           return glm::mix(glm::mix(Rgb(255, 120, 170), Rgb(255, 210, 90), std::min(t * 2.f, 1.f)), Rgb(90, 190, 255),
                           std::max(t * 2.f - 1.f, 0.f));
         });
  c.Fill([](Vec2 p) { return Polygon(p, {{56.f, 46.f}, {56.f, 74.f}, {78.f, 60.f}}) - 2.f; }, Color(1.f, 1.f, 1.f, 0.85f));
}

void PaintBust(SpriteCanvas& c, Color shirt, Color hair, bool longHair) {
  const Color skin = Rgb(255, 214, 180);
  // Long hair goes down first, so that the shirt and the face painted later leave it showing only
  // around them.
  if (longHair) c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 62.f}, {34.f, 36.f}, 26.f); }, hair);
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 118.f}, {52.f, 32.f}, 30.f); }, shirt);
  c.Fill([](Vec2 p) { return Polygon(p, {{52.f, 88.f}, {76.f, 88.f}, {64.f, 104.f}}); }, kWhite);
  c.Fill([](Vec2 p) { return Circle(p, {64.f, 54.f}, 28.f); }, skin);
  // Taking the larger of one distance and the negative of another cuts the second shape out of the
  // first. On the middle line the hair circle spans rows 19 to 81 and the cut begins at row 40, so
  // a cap from 19 to 40 remains above the face.
  c.Fill([](Vec2 p) { return std::max(Circle(p, {64.f, 50.f}, 31.f), -Circle(p, {64.f, 70.f}, 30.f)); }, hair);
  c.Fill([](Vec2 p) { return std::min(Circle(p, {54.f, 58.f}, 3.5f), Circle(p, {74.f, 58.f}, 3.5f)); }, Rgb(50, 40, 40));
  // With y down, angles between 0 and π lie below the centre, so the arc curves into a smile.
  c.Fill([](Vec2 p) { return Arc(p, {64.f, 62.f}, 9.f, 3.f, 0.3f, kPi - 0.3f); }, Rgb(200, 90, 90));
}

void PaintWaiterMale(SpriteCanvas& c) { PaintBust(c, Rgb(70, 130, 230), Rgb(60, 46, 40), false); }
void PaintWaiterFemale(SpriteCanvas& c) { PaintBust(c, Rgb(246, 120, 160), Rgb(150, 90, 50), true); }

void PaintTask(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 68.f}, {44.f, 54.f}, 8.f); }, Rgb(196, 136, 80));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 72.f}, {36.f, 44.f}, 4.f); }, kWhite);
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 18.f}, {18.f, 9.f}, 4.f); }, Rgb(150, 156, 172));
  // The rows lie at y 50, 72 and 94; the tick and the line of a row both hang on y, so they move
  // together.
  for (int i = 0; i < 3; ++i) {
    const float y = 50.f + float(i) * 22.f;
    c.Fill([=](Vec2 p) { return std::min(Segment(p, {36.f, y}, {42.f, y + 6.f}, 2.5f), Segment(p, {42.f, y + 6.f}, {52.f, y - 6.f}, 2.5f)); },
           Rgb(70, 190, 100));
    c.Fill([=](Vec2 p) { return Segment(p, {62.f, y}, {90.f, y}, 3.f); }, Rgb(170, 176, 190));
  }
}

void PaintCalendar(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 70.f}, {54.f, 50.f}, 10.f); }, kWhite);
  // The larger distance keeps what lies both on the page and above row 44, so the red header
  // follows the page's round top corners and ends in a straight edge.
  c.Fill([](Vec2 p) { return std::max(RoundBox(p, {64.f, 70.f}, {54.f, 50.f}, 10.f), p.y - 44.f); }, Rgb(238, 76, 76));
  c.Fill([](Vec2 p) { return std::min(Segment(p, {40.f, 12.f}, {40.f, 30.f}, 5.f), Segment(p, {88.f, 12.f}, {88.f, 30.f}, 5.f)); },
         Rgb(90, 96, 112));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) {
      const Vec2 centre{31.f + float(col) * 22.f, 66.f + float(row) * 24.f};
      c.Fill([=](Vec2 p) { return RoundBox(p, centre, {7.f, 7.f}, 2.f); }, Rgb(200, 206, 220));
    }
}

void PaintSettings(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    const Vec2 d = p - kMid;
    const float angle = std::atan2(d.y, d.x);
    // Eight waves per turn make eight teeth. Multiplying by 3 before clamping flattens the wave
    // into level tops and gaps with short flanks, so the rim alternates between radius 58 and 38.
    // The negated circle below cuts the hole of radius 18.
    const float teeth = std::clamp(std::cos(angle * 8.f) * 3.f, -1.f, 1.f);
    return std::max(glm::length(d) - (48.f + teeth * 10.f), -Circle(p, kMid, 18.f));
  }, Vertical(Rgb(170, 176, 192), Rgb(120, 126, 144)));
}

void PaintWarehouse(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 72.f}, {54.f, 46.f}, 6.f); }, Vertical(Rgb(222, 166, 100), Rgb(186, 126, 66), 26.f, 118.f));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 34.f}, {58.f, 10.f}, 4.f); }, Rgb(236, 184, 120));
  c.Fill([](Vec2 p) { return RoundBox(p, {64.f, 60.f}, {10.f, 36.f}, 1.f); }, Rgb(246, 226, 180));
  c.Fill([](Vec2 p) { return RoundBox(p, {92.f, 98.f}, {14.f, 8.f}, 2.f); }, kWhite);
}

void PaintAd(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, {60.f, 44.f}, 18.f); }, Vertical(Rgb(255, 96, 96), Rgb(220, 46, 60)));
  c.Fill([](Vec2 p) { return Polygon(p, {{50.f, 40.f}, {50.f, 88.f}, {90.f, 64.f}}) - 3.f; }, kWhite);
}

void PaintMusic(SpriteCanvas& c) {
  c.Fill([](Vec2 p) {
    const float heads = std::min(Circle(p, {42.f, 98.f}, 15.f), Circle(p, {94.f, 86.f}, 15.f));
    const float stems = std::min(Segment(p, {55.f, 98.f}, {55.f, 26.f}, 4.f), Segment(p, {107.f, 86.f}, {107.f, 16.f}, 4.f));
    // The beam runs from x 51 to 111, which are the outer edges of the stems: 55 − 4 and 107 + 4.
    const float beam = Polygon(p, {{51.f, 22.f}, {111.f, 10.f}, {111.f, 28.f}, {51.f, 40.f}});
    return std::min({heads, stems, beam});
  }, kWhite);
}

void PaintSound(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return Polygon(p, {{14.f, 48.f}, {36.f, 48.f}, {64.f, 22.f}, {64.f, 106.f}, {36.f, 80.f}, {14.f, 80.f}}) - 2.f; },
         kWhite);
  // Angle 0 points right, so a sweep of 0.9 to either side opens away from the speaker; both waves
  // share one centre and differ only in radius.
  c.Fill([](Vec2 p) { return Arc(p, {64.f, 64.f}, 20.f, 7.f, -0.9f, 0.9f); }, kWhite);
  c.Fill([](Vec2 p) { return Arc(p, {64.f, 64.f}, 40.f, 7.f, -0.9f, 0.9f); }, kWhite);
}

void PaintVibration(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return std::abs(RoundBox(p, kMid, {22.f, 44.f}, 8.f)) - 4.f; }, kWhite);
  // `side` mirrors both bars about x = 64, so the inner ones stand at 30 and 98 and the outer ones
  // at 16 and 112.
  for (float side : {-1.f, 1.f}) {
    c.Fill([=](Vec2 p) {
      return std::min(Segment(p, {64.f + side * 34.f, 44.f}, {64.f + side * 34.f, 84.f}, 4.f),
                      Segment(p, {64.f + side * 48.f, 52.f}, {64.f + side * 48.f, 76.f}, 4.f));
    }, kWhite);
  }
}

// An "off" icon: the picture struck through from top left to bottom right, the bar rimmed so it shows on white.
void StrikeThrough(SpriteCanvas& c) {
  // Radius 11 under 6.5 leaves a rim of 4.5 pixels. Callers paint their picture first, since the
  // bar has to lie on top.
  c.Fill([](Vec2 p) { return Segment(p, {20.f, 20.f}, {108.f, 108.f}, 11.f); }, kOutline);
  c.Fill([](Vec2 p) { return Segment(p, {20.f, 20.f}, {108.f, 108.f}, 6.5f); }, kWhite);
}

void PaintMusicOff(SpriteCanvas& c) {
  PaintMusic(c);
  StrikeThrough(c);
}

void PaintSoundOff(SpriteCanvas& c) {
  PaintSound(c);
  StrikeThrough(c);
}

void PaintGuideOff(SpriteCanvas& c) {
  PaintArrow(c);
  StrikeThrough(c);
}

void PaintVibrationOff(SpriteCanvas& c) {
  PaintVibration(c);
  StrikeThrough(c);
}

using Painter = void (*)(SpriteCanvas&);

struct NamedPainter {
  std::string_view name;
  Painter paint;
};

// Maps the names PaintSprite accepts to their painters, so a new sprite needs an entry here to be
// drawn. Two names may share one painter, as "arrow" and "icon_guide" do.
constexpr NamedPainter kPainters[] = {
    {"white", PaintWhite}, {"panel", PaintPanel}, {"panel_frame", PaintPanelFrame}, {"button", PaintButton},
    {"bar", PaintBar}, {"tag", PaintTag}, {"circle", PaintCircle}, {"ring", PaintRing},
    {"ring_thin", PaintRingThin}, {"glow", PaintGlow}, {"shadow", PaintShadow}, {"bubble", PaintBubble},
    {"dot", PaintDot}, {"joystick_base", PaintJoystickBase}, {"joystick_knob", PaintJoystickKnob},
    {"arrow", PaintArrow}, {"hand", PaintHand}, {"tick", PaintTick}, {"cross", PaintCross}, {"plus", PaintPlus},
    {"coin", PaintCoin}, {"cash", PaintCash}, {"star", PaintStar}, {"lock", PaintLock}, {"gift", PaintGift},
    {"icon_phone", PaintPhone}, {"icon_ipad", PaintTablet}, {"icon_laptop", PaintLaptop},
    {"icon_monitor", PaintMonitor}, {"icon_tv", PaintTelevision}, {"icon_waiter_male", PaintWaiterMale},
    {"icon_waiter_female", PaintWaiterFemale}, {"icon_task", PaintTask}, {"icon_calendar", PaintCalendar},
    {"icon_settings", PaintSettings}, {"icon_warehouse", PaintWarehouse}, {"icon_ad", PaintAd},
    {"icon_music", PaintMusic}, {"icon_sound", PaintSound}, {"icon_vibration", PaintVibration},
    {"icon_music_off", PaintMusicOff}, {"icon_sound_off", PaintSoundOff}, {"icon_vibration_off", PaintVibrationOff},
    {"icon_guide", PaintArrow}, {"icon_guide_off", PaintGuideOff},
};

// The game's icon: a phone and a gold coin on an orange tile with round corners.
void PaintGameIcon(SpriteCanvas& c) {
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, Vec2(60.f), 24.f); }, Vertical(Rgb(255, 176, 64), Rgb(236, 92, 44)));
  // A sheen over the tile, inset by 4 pixels: white at alpha 0.18 at the top row, 0.09 at row 35
  // and none from row 70 down.
  c.Fill([](Vec2 p) { return RoundBox(p, kMid, Vec2(60.f), 24.f) + 4.f; },
         [](Vec2 p) { return Color(1.f, 1.f, 1.f, 0.18f * std::clamp((70.f - p.y) / 70.f, 0.f, 1.f)); });
  // A sprite point p lands at `at` + p × `zoom`, so the phone's (64, 64) goes to about (59.9,
  // 61.9) and the coin's to (92.7, 92.7). The tile had to be filled before this call, which
  // affects everything after it.
  c.Place({10.f, 12.f}, 0.78f);
  PaintPhone(c);
  c.Place({62.f, 62.f}, 0.48f);
  PaintCoin(c);
}

}  // namespace

// Shapes are evaluated at the requested size instead of scaling a finished picture, so edges stay
// one pixel soft at any size. `pixels` must be positive.
Image PaintIcon(int pixels) {
  SpriteCanvas canvas(pixels);
  PaintGameIcon(canvas);
  return canvas.Finish();
}

Image PaintSprite(std::string_view name) {
  SpriteCanvas canvas;
  // A name without an entry paints nothing, so the caller gets a fully transparent picture and no
  // error.
  for (const NamedPainter& p : kPainters)
    if (p.name == name) p.paint(canvas);
  return canvas.Finish();
}

}  // namespace platform::sdl
