// A hired waiter looks like the portrait the hiring dialog shows for its roster entry: the shirt and hair of the
// painted bust, and long hair where the portrait has it.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/SpritePainter.h"
#include "staff/WaiterManager.h"

using platform::Color;
using platform::SceneObject;

namespace {

// Points of the painted bust (128 pixels square, rows from the top): the shirt beside the collar, the crown of
// the hair, and beside the neck, where only long hair reaches.
constexpr int kShirt[] = {30, 120};
constexpr int kCrown[] = {64, 22};
constexpr int kBesideNeck[] = {36, 82};

const platform::MeshRenderer& RendererOf(const SceneObject& waiter, const char* part) {
  return *waiter.Find(std::string("Mode/") + part)->GetComponent<platform::MeshRenderer>();
}

void ExpectNear(Color model, Color portrait, const char* what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(model[c], portrait[c], 0.06f) << what << ", channel " << c;
}

TEST(WaiterPortrait, EveryRosterEntrysWaiterIsDressedAsItsPortrait) {
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  engine.scenes.LoadScene("Game");
  engine.Frame(1.f / 60.f);
  platform::Log::SetQuiet(false);
  WaiterManager& manager = WaiterManager::Require();
  const auto& roster = manager.mWaiterData.data;
  ASSERT_EQ(roster.size(), manager.waiters->children().size());
  bool sawLong = false, sawShort = false;
  for (size_t i = 0; i < roster.size(); ++i) {
    SCOPED_TRACE(roster[i].name);
    const std::string& sprite = manager.icons.at(roster[i].gender == Gender::Male ? 0 : 1);
    const auto portrait = platform::sdl::PaintSprite(sprite);
    const SceneObject& waiter = *manager.waiters->children()[i];
    ExpectNear(RendererOf(waiter, "Body").color, portrait.ColorAt(kShirt[0], kShirt[1]), "shirt");
    ExpectNear(RendererOf(waiter, "ArmL").color, portrait.ColorAt(kShirt[0], kShirt[1]), "sleeve");
    ExpectNear(RendererOf(waiter, "Hair").color, portrait.ColorAt(kCrown[0], kCrown[1]), "hair");
    const bool longInPortrait = portrait.ColorAt(kBesideNeck[0], kBesideNeck[1]).w > 0.5f;
    const auto& hair = RendererOf(waiter, "Hair");
    const float eyes = RendererOf(waiter, "EyeL").center.y;
    EXPECT_EQ(hair.center.y - hair.size.y * 0.5f < eyes, longInPortrait) << "hair below the eyes iff long";
    (longInPortrait ? sawLong : sawShort) = true;
  }
  EXPECT_TRUE(sawLong && sawShort) << "the roster has both looks";
}

}  // namespace
