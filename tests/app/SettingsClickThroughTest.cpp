// A player's clicks, replayed by an input script at the buttons' places on the 540×960 screen: close the sign-in
// dialog that opens by itself, open the settings from the heads-up display, switch the music off, close the
// dialog; the switch is in the save file afterwards.
#include <gtest/gtest.h>

#include "app/HeadlessProcess.h"
#include "platform/SaveStore.h"
#include "support/SignInDialog.h"

TEST(SettingsClickThrough, TheMusicSwitchClickedInTheDialogIsInTheSaveFile) {
  const std::string save = testing_app::TempPath("settings-click-through.db");
  testing_app::RemoveSave(save);
  const std::string script = signin::CloseSignInScript({.fill = platform::AdFill::None}) +
                             "# the gear button, top right\n"
                             "2.0 down 495 60\n2.05 up 495 60\n"
                             "# the music switch, once the dialog has opened\n"
                             "2.6 down 415 350\n2.65 up 415 350\n"
                             "# the close button at the panel's top right corner\n"
                             "3.2 down 468 287\n3.25 up 468 287\n";
  // No banner: the buttons stay where the script looks for them.
  const nlohmann::json summary = testing_app::RunHeadless(4.0, save, script, "--ads none");
  EXPECT_EQ(summary["audio"]["music"], "stopped");
  EXPECT_EQ(summary["audio"]["played"]["Click"], 2 + 3)
      << "the sign-in dialog's opening and closing, then the settings' opening, the switch and closing each click";
  {
    platform::SaveStore store(save);
    EXPECT_FALSE(store.LoadBool("SettingMusic", true));
  }
  const nlohmann::json next = testing_app::RunHeadless(1.0, save, "");
  EXPECT_EQ(next["audio"]["music"], "stopped") << "the next start stays silent";
  testing_app::RemoveSave(save);
}
