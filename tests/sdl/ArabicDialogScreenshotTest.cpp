// The settings dialog in Arabic, drawn by the window: its words run right to left and every text fits its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/l10n/Localization.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdl/VirtualDisplay.h"
#include "ui/UiManager.h"

namespace {

using platform::sdl::Image;

/// Ink of the dark dialog texts on the light panel.
bool IsInk(const Image& image, int x, int y) {
  const auto* p = image.At(x, y);
  return p[0] + p[1] + p[2] < 3 * 140;
}

/// Rows of ink in the columns [x0, x1) of the box [left, right) × [top, bottom).
int InkHeight(const Image& image, int x0, int x1, int top, int bottom) {
  int lowest = -1, highest = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = x0; x < x1; ++x)
      if (IsInk(image, x, y)) {
        if (highest < 0) highest = y;
        lowest = y;
        break;
      }
  return highest < 0 ? 0 : lowest - highest + 1;
}

class ArabicSettingDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    RegisterGameTypes();
    engine.System<platform::Localization>().SetCurrentLanguage("Arabic");
    engine.scenes.LoadScene("Game");
    // One file per test: the tests run in parallel processes.
    shot = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_arabic.png";
    std::filesystem::remove(shot);
    platform::sdl::WindowOptions options;
    options.screenshotPath = shot;
    options.screenshotSeconds = 1.0;
    bool opened = false;
    ASSERT_EQ(platform::sdl::RunWindow(engine, options,
                                       [&](platform::Engine&) {
                                         if (!std::exchange(opened, true)) UiManager::Instance()->ShowSettingDialog();
                                       }),
              0);
  }

  platform::SceneObject& Dialog() const { return *engine.activeScene()->Find("/Canvas/SettingDialog"); }

  mutable platform::Engine engine;
  std::string shot;
};

}  // namespace

TEST_F(ArabicSettingDialog, TheTitleRunsRightToLeft) {
  std::string error;
  const auto image = platform::sdl::LoadPng(shot, error);
  ASSERT_TRUE(image) << error;
  // The title's box on the screen (the canvas is the screen's pixels scaled by the canvas scale).
  auto* title = Dialog().Find("Content/Title")->GetComponent<platform::RectTransform>();
  const auto corners = title->GetWorldCorners();
  const int left = int(corners[0].x), right = int(corners[2].x);
  const int top = image->height - int(corners[2].y), bottom = image->height - int(corners[0].y);
  int first = -1, last = -1;
  for (int x = left; x < right; ++x)
    if (InkHeight(*image, x, x + 1, top, bottom) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GT(last - first, 40) << "the title is drawn";
  // "الإعدادات" begins with the tall alef and lam and ends with a low taa: drawn right to left the tall letters
  // stand at the right end.
  const int span = (last - first) / 8;
  const int rightEnd = InkHeight(*image, last - span, last + 1, top, bottom);
  const int leftEnd = InkHeight(*image, first, first + span, top, bottom);
  EXPECT_GT(rightEnd, leftEnd * 5 / 4) << "right end " << rightEnd << " px tall, left end " << leftEnd;
}

TEST_F(ArabicSettingDialog, EveryTextFitsItsRectangle) {
  platform::sdl::TextRenderer renderer;
  const float scale = engine.activeScene()->Find("/Canvas")->GetComponent<platform::Canvas>()->scaleFactor();
  int checked = 0;
  for (platform::Text* text : Dialog().GetComponentsInChildren<platform::Text>()) {
    if (text->text.empty()) continue;
    SCOPED_TRACE(text->gameObject().Path() + ": " + text->text);
    platform::sdl::TextBlock block;
    block.runs = text->runs();
    block.pixelsPerUnit = scale;
    const auto picture = renderer.Render(block);
    const platform::Rect rect = text->rectTransform()->rect();
    EXPECT_LE(float(picture->image.width), rect.width * scale);
    EXPECT_LE(float(picture->image.height), rect.height * scale);
    EXPECT_EQ(picture->lineCount, 1);
    ++checked;
  }
  EXPECT_GE(checked, 6);
}
