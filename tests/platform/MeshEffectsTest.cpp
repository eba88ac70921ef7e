/*
 * Checks two visual effects by their numbers alone, with nothing drawn: the opacity a preview gets
 * from its fill, and the flight of confetti, where a piece's offset follows from its index and the
 * seconds since the start.
 */
#include "platform/MeshEffects.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::ConfettiBurst;
using platform::MeshPreview;

TEST(MeshPreview, GrowsMoreSolidAsItFillsAndStaysWithinItsRange) {
  struct Case {
    float fill, opacity;
  };
  // Opacity runs evenly from 0.3 to 0.75: half full gives 0.3 + 0.5 * 0.45 = 0.525. A fill outside
  // 0 to 1 counts as the nearer end.
  const Case cases[] = {{0.f, 0.3f}, {0.5f, 0.525f}, {1.f, 0.75f}, {-2.f, 0.3f}, {7.f, 0.75f}};
  for (const Case& c : cases) {
    MeshPreview preview;
    preview.fill = c.fill;
    EXPECT_NEAR(preview.CurrentOpacity(), c.opacity, 1e-5f) << "fill " << c.fill;
  }
}

TEST(ConfettiBurst, FliesOnlyForItsSecondsAfterPlayAndAgainWhenPlayedAgain) {
  ConfettiBurst burst;
  EXPECT_FALSE(burst.IsPlaying(0.0)) << "nothing before the first Play";
  burst.Play(10.0);
  EXPECT_TRUE(burst.IsPlaying(10.0));
  EXPECT_TRUE(burst.IsPlaying(10.0 + burst.seconds * 0.99));
  // The end itself no longer counts as playing.
  EXPECT_FALSE(burst.IsPlaying(10.0 + burst.seconds));
  burst.Play(20.0);
  EXPECT_TRUE(burst.IsPlaying(20.5));
}

TEST(ConfettiBurst, PiecesStartTogetherThenRiseAndSpreadAllRoundThenFall) {
  const ConfettiBurst burst;
  std::set<int> quadrants;
  for (int i = 0; i < ConfettiBurst::Pieces; ++i) {
    EXPECT_EQ(burst.PieceOffset(i, 0.f), platform::Vec3(0.f));
    const platform::Vec3 early = burst.PieceOffset(i, 0.25f);
    EXPECT_GT(early.y, 0.f) << "piece " << i << " rises first";
    EXPECT_LT(burst.PieceOffset(i, burst.seconds).y, early.y) << "and comes down again";
    // Numbers the four sides 0 to 3: x above zero adds 1, z above zero adds 2.
    quadrants.insert((early.x > 0.f ? 1 : 0) + (early.z > 0.f ? 2 : 0));
  }
  EXPECT_EQ(quadrants.size(), 4u) << "the pieces fly out on every side";
  EXPECT_NE(burst.PieceOffset(1, 0.5f), burst.PieceOffset(2, 0.5f));
}

}  // namespace
