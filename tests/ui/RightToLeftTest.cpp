// The game's dialogs in a right-to-left language: each row reads from the right (its icon on the right, its label
// beside it and right-aligned, its buttons on the left) and turns back when the language does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ui/UiManager.h"

using platform::SceneObject;
using platform::Text;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Span {
  float left, right;
  float centre() const { return (left + right) / 2; }
};

Span SpanOf(const SceneObject& element) {
  const auto corners = element.GetComponent<platform::RectTransform>()->GetWorldCorners();
  return {std::min(corners[0].x, corners[2].x), std::max(corners[0].x, corners[2].x)};
}

bool RightAligned(Text::Alignment a) {
  return a == Text::Alignment::UpperRight || a == Text::Alignment::MiddleRight || a == Text::Alignment::LowerRight;
}
bool LeftAligned(Text::Alignment a) {
  return a == Text::Alignment::UpperLeft || a == Text::Alignment::MiddleLeft || a == Text::Alignment::LowerLeft;
}

/// A row of a dialog, as the reader meets it from its start: `first` (an icon, or the label when the row has
/// none), then `label` (a text), then `last` (what the row offers).
struct RowCase {
  const char* dialog;
  std::function<void(UiManager&, platform::Scene&)> open;
  const char* row;   // under the dialog, when it is a fixed one
  const char* list;  // else the list whose first row it is
  const char* first;
  const char* label;
  const char* last;
};

class RightToLeft : public ::testing::TestWithParam<RowCase> {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
  }
  void TearDown() override { platform::Log::SetQuiet(false); }

  void Speak(const std::string& language) {
    ASSERT_TRUE(engine.System<platform::Localization>().SetCurrentLanguage(language));
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    engine.FindSystem<platform::UiSystem>()->LayoutAll();
  }
  SceneObject& Row() {
    SceneObject* dialog = scene->Find(std::string("/Canvas/") + GetParam().dialog);
    SceneObject* row = dialog && *GetParam().row ? dialog->Find(GetParam().row) : nullptr;
    // A list's rows are its children, whatever their names: the first one.
    if (!row && dialog) {
      SceneObject* list = dialog->Find(GetParam().list);
      if (list && !list->children().empty()) row = list->children().front().get();
    }
    EXPECT_NE(row, nullptr) << GetParam().row;
    return *row;
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
};

TEST_P(RightToLeft, InArabicARowReadsFromTheRightAndTurnsBackInEnglish) {
  const RowCase& c = GetParam();
  Speak("Arabic");
  c.open(*UiManager::Instance(), *scene);  // rows filled after the change mirror as those made before
  Speak("Arabic");
  {
    SceneObject& row = Row();
    const Span whole = SpanOf(row), first = SpanOf(*row.Find(c.first)), label = SpanOf(*row.Find(c.label)),
               last = SpanOf(*row.Find(c.last));
    EXPECT_GT(first.centre(), whole.centre()) << "the row starts at the right";
    EXPECT_LT(last.centre(), whole.centre()) << "what it offers is on the left";
    if (std::string(c.first) != c.label) EXPECT_GT(first.centre(), label.centre());
    EXPECT_GT(label.centre(), last.centre());
    for (const Span& s : {first, label, last}) {
      EXPECT_GE(s.left, whole.left - 1.f);
      EXPECT_LE(s.right, whole.right + 1.f);
    }
    EXPECT_TRUE(RightAligned(row.Find(c.label)->GetComponent<Text>()->alignment));
  }
  Speak("English");
  SceneObject& row = Row();
  const Span whole = SpanOf(row), first = SpanOf(*row.Find(c.first)), last = SpanOf(*row.Find(c.last));
  EXPECT_LT(first.centre(), whole.centre());
  EXPECT_GT(last.centre(), whole.centre());
  EXPECT_TRUE(LeftAligned(row.Find(c.label)->GetComponent<Text>()->alignment));
}

const RowCase kRows[] = {
    {"ServiceDeskDialog", [](UiManager& ui, platform::Scene&) { ui.ShowServiceDeskDialog(); },
     "", "Content/ListContent", "IconBg", "Title", "Hire"},
    {"WarehouseDialog",
     [](UiManager& ui, platform::Scene& scene) {
       ui.ShowWarehouseDialog({CommodityType::PHONE, CommodityType::IPAD, CommodityType::LAPTOP},
                              scene.Find("/World/Shops/Shop1"));
     },
     "", "Content/ListContent", "IconBg", "Title", "Hire"},
    {"DailyTaskDialog", [](UiManager& ui, platform::Scene&) { ui.ShowDailyTaskDialog(); },
     "", "Content/TaskContent", "Title", "Title", "Skip"},
    {"SettingDialog", [](UiManager& ui, platform::Scene&) { ui.ShowSettingDialog(); }, "Content/Music", "", "Label",
     "Label", "Switch"},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, RightToLeft, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.dialog); });

}  // namespace
