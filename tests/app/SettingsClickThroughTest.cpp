// A player's clicks, replayed by an input script at the buttons' places on the 540×960 screen: open the settings
// from the heads-up display, switch the music off, close the dialog; the switch is in the save file afterwards.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"
#include "platform/SaveStore.h"

TEST(SettingsClickThrough, TheMusicSwitchClickedInTheDialogIsInTheSaveFile) {
  const std::string save = testing_app::TempPath("settings-click-through.db");
  testing_app::RemoveSave(save);
  const char* script =
      "# the gear button, top right\n"
      "1.0 down 495 60\n1.05 up 495 60\n"
      "# the music switch, once the dialog has opened\n"
      "1.6 down 415 350\n1.65 up 415 350\n"
      "# the close button at the panel's top right corner\n"
      "2.2 down 468 287\n2.25 up 468 287\n";
  // No banner: the buttons stay where the script looks for them.
  const nlohmann::json summary = testing_app::RunHeadless(3.0, save, script, "--ads none");
  EXPECT_EQ(summary["audio"]["music"], "stopped");
  EXPECT_EQ(summary["audio"]["played"]["Click"], 3) << "opening, the switch and closing each click";
  {
    platform::SaveStore store(save);
    EXPECT_FALSE(store.LoadBool("SettingMusic", true));
  }
  const nlohmann::json next = testing_app::RunHeadless(1.0, save, "");
  EXPECT_EQ(next["audio"]["music"], "stopped") << "the next start stays silent";
  testing_app::RemoveSave(save);
}
