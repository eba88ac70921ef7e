// The settings switches, the language selector and the sound they govern, on the game's own content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessProcess.h"
#include "core/Config.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"
#include "ui/UiManager.h"

using platform::AudioSource;

namespace {

// The managers are stepped at a fixed 60 frames per second, so game time depends on the frame
// count and not on the speed of the machine.
constexpr float kFrame = 1.f / 60.f;

/// A fresh save file in the temporary folder.
std::string TempSave(const std::string& name) {
  // A file left by an earlier run would bring its stored switches along, so it is deleted before
  // the path is handed out.
  const std::string save = testing_app::TempPath(name + ".db");
  testing_app::RemoveSave(save);
  return save;
}

/// One run of the game scene on the save file at `savePath` (in memory when empty). The managers are singletons:
/// one run at a time.
class GameRun {
 public:
  // The order matters: the types are registered and the save store is opened before the scene
  // loads, so the managers start from what that file holds. One frame then passes before a test
  // touches them.
  explicit GameRun(const std::string& savePath = "") {
    RegisterGameTypes();
    if (!savePath.empty()) engine->OpenSaveStore(savePath);
    engine->scenes.LoadScene("Game");
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 1.3 s gives about 78.5, cut to 78. Without it, a
  // product just under 78 would lose a frame.
  void Seconds(float s) { Frames(int(s * 60.f + 0.5f)); }

  SettingManager& settings() const { return *SettingManager::Instance(); }
  AudioManager& audio() const { return *AudioManager::Instance(); }
  // A clip that was never played has no entry in the map, which counts as 0.
  int Played(const std::string& clip) const {
    const auto& counts = audio().playCounts();
    const auto it = counts.find(clip);
    return it == counts.end() ? 0 : it->second;
  }
  bool MusicPlaying() const { return audio().bgSource->isPlaying(); }
  // The pool is made of AudioSource components on the object that holds `getMoneySource`, so the
  // length of this list is the pool's size.
  std::vector<AudioSource*> MoneySources() const {
    return audio().getMoneySource->gameObject().GetComponents<AudioSource>();
  }
  std::string Language() const { return engine->System<platform::Localization>().CurrentLanguage(); }

  // The initialiser runs before the constructor's body, which already needs the engine. Destroying
  // the run destroys the engine and frees the save file for the next one.
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
};

}  // namespace

TEST(SettingManager, AFreshSaveHasEverySwitchOnAndTheMusicPlaying) {
  GameRun run;
  EXPECT_TRUE(run.settings().IsOpenMusic());
  EXPECT_TRUE(run.settings().IsOpenSound());
  EXPECT_TRUE(run.settings().IsOpenVibration());
  EXPECT_TRUE(run.settings().IsOpenGuide());
  EXPECT_EQ(run.settings().ivMusic->sprite, "icon_music");
  EXPECT_EQ(run.settings().ivSound->sprite, "icon_sound");
  EXPECT_EQ(run.settings().ivVibration->sprite, "icon_vibration");
  EXPECT_EQ(run.settings().ivGuide->sprite, "icon_guide");
  EXPECT_TRUE(run.MusicPlaying());
  EXPECT_TRUE(run.audio().bgSource->loop());
}

// Member pointers let one body drive all four switches through three runs on one file: switch off,
// find it off and switch it on, find it on.
TEST(SettingManager, EachSwitchIsStoredAndShownAgainAfterARestart) {
  struct Case {
    const char* name;
    void (SettingManager::*click)();
    const std::string& key;
    platform::Ref<platform::Image> SettingManager::*icon;
    const char* offSprite;
  } cases[] = {{"music", &SettingManager::ClickMusic, Key::SettingMusic, &SettingManager::ivMusic, "icon_music_off"},
               {"sound", &SettingManager::ClickSound, Key::SettingSound, &SettingManager::ivSound, "icon_sound_off"},
               {"vibration", &SettingManager::ClickVibration, Key::SettingVibration, &SettingManager::ivVibration,
                "icon_vibration_off"},
               {"guide", &SettingManager::ClickGuide, Key::SettingGuide, &SettingManager::ivGuide, "icon_guide_off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string save = TempSave(std::string("settings-") + c.name);
    {
      // The enclosing braces end this run before the next one opens the same file.
      GameRun first(save);
      (first.settings().*c.click)();
      EXPECT_EQ((first.settings().*c.icon)->sprite, c.offSprite);
      // The default passed is true, so a key that was never written would fail here: the false
      // must really be in the store.
      EXPECT_FALSE(first.engine->saveStore().LoadBool(c.key, true));
    }
    {
      GameRun second(save);
      EXPECT_EQ((second.settings().*c.icon)->sprite, c.offSprite);
      (second.settings().*c.click)();
    }
    GameRun third(save);
    // The icon is compared with the off sprite, so the click made in the second run must have been
    // stored as well.
    EXPECT_NE((third.settings().*c.icon)->sprite, c.offSprite);
  }
}

TEST(SettingManager, MusicOffStopsItAtOnceAndItStaysSilentAfterARestart) {
  // The switch test above builds the same file name for its music case; the delete in `TempSave`
  // keeps the two independent of their order.
  const std::string save = TempSave("settings-music");
  {
    GameRun run(save);
    ASSERT_TRUE(run.MusicPlaying());
    run.settings().ClickMusic();
    // No frame runs between the click and this check, so the music has to stop inside the click
    // itself.
    EXPECT_FALSE(run.MusicPlaying());
    run.audio().PlayBackgroundMusic();  // as the end of a full-screen ad does
    EXPECT_FALSE(run.MusicPlaying());
  }
  GameRun restarted(save);
  // Sixty frames give a delayed start time to show itself.
  restarted.Seconds(1.f);
  EXPECT_FALSE(restarted.settings().IsOpenMusic());
  EXPECT_FALSE(restarted.MusicPlaying());
  // A count of 0 also rules out music that started and was stopped again, which `MusicPlaying`
  // alone would miss.
  EXPECT_EQ(restarted.Played("Music"), 0);
  restarted.settings().ClickMusic();
  EXPECT_TRUE(restarted.MusicPlaying()) << "switching music on starts it at once";
}

TEST(SettingManager, SoundOffIsSilentAndGrowsNoPoolSwitchingItOnClicks) {
  GameRun run;
  run.settings().ClickSound();
  EXPECT_EQ(run.Played("Click"), 0) << "switching sound off is silent";
  // With sound on, overlapping plays would each need a source of their own; with it off, the pool
  // must stay at the one source it began with.
  for (int i = 0; i < 3; ++i) run.audio().PlayGetMoneyAudio(0.4f);
  run.audio().PlayUnlockAudio();
  EXPECT_EQ(run.MoneySources().size(), 1u);
  EXPECT_FALSE(run.MoneySources()[0]->isPlaying());
  EXPECT_EQ(run.Played("GetMoney") + run.Played("Unlock"), 0);
  run.settings().ClickSound();
  // The click is heard this time because the switch is already on when the sound is asked for.
  EXPECT_EQ(run.Played("Click"), 1);
  EXPECT_TRUE(run.MusicPlaying()) << "the sound switch leaves the music alone";
}

TEST(AudioManager, ATenCoinBurstLeavesTenMoneySourcesThatLaterPlaysReuse) {
  GameRun run;
  UiManager::Instance()->CreateManyMoney(100);
  run.Seconds(1.3f);
  ASSERT_EQ(run.Played("GetMoney"), 10);
  const auto sources = run.MoneySources();
  // Each coin's sound finds the earlier ones still busy, so nine sources join the first: 1 + 9 =
  // 10.
  EXPECT_EQ(sources.size(), 10u);
  for (AudioSource* s : sources) EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  // The pause lets the first burst fade out, so the second finds its ten sources free: 20 plays in
  // total, still 10 sources.
  run.Seconds(1.f);
  UiManager::Instance()->CreateManyMoney(100);
  run.Seconds(1.3f);
  EXPECT_EQ(run.Played("GetMoney"), 20);
  EXPECT_EQ(run.MoneySources().size(), 10u);
}

TEST(AudioManager, APooledPlayNeverCutsOffOneStillSounding) {
  GameRun run;
  run.audio().PlayGiveAudio(0.55f);
  const auto first = run.audio().giveSource->gameObject().GetComponents<AudioSource>();
  ASSERT_EQ(first.size(), 1u);
  // The voice identifies one playback. Comparing it later tells a sound that kept going from one
  // that was restarted on the same source.
  const platform::VoiceId voice = first[0]->voice();
  run.Frames(3);
  run.audio().PlayGiveAudio(0.2f);
  const auto both = run.audio().giveSource->gameObject().GetComponents<AudioSource>();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(both[0]->isPlaying());
  EXPECT_EQ(both[0]->voice(), voice);
  EXPECT_FLOAT_EQ(both[0]->volume(), 0.55f);
  // A source added to the pool must sound when it is told to, not by itself on waking.
  EXPECT_FALSE(both[1]->playOnAwake());
  EXPECT_FLOAT_EQ(both[1]->volume(), 0.2f);
}

TEST(AudioManager, StoppingMusicThatIsNotPlayingDoesNothing) {
  GameRun run;
  run.audio().StopBackGroundMusic();
  run.audio().StopBackGroundMusic();
  EXPECT_FALSE(run.MusicPlaying());
  EXPECT_TRUE(run.settings().IsOpenMusic()) << "stopping does not touch the switch";
  run.audio().PlayBackgroundMusic();
  EXPECT_TRUE(run.MusicPlaying());
  // One start came from loading the scene and one from the call above; the two stops add nothing.
  EXPECT_EQ(run.Played("Music"), 2);
}

// `SetCurrentLanguage` leaves `languageIndex` at 0, so a step right goes to 1, English, and a step
// left wraps round to 2, Arabic, whatever is showing.
TEST(SettingManagerLanguage, TheFirstStepGoesFromIndexZeroWhateverIsShowing) {
  for (const char* showing : {"Chinese", "English", "Arabic"}) {
    SCOPED_TRACE(showing);
    {
      GameRun right;
      right.engine->System<platform::Localization>().SetCurrentLanguage(showing);
      right.settings().LanguageRight();
      EXPECT_EQ(right.Language(), "English");
    }
    GameRun left;
    left.engine->System<platform::Localization>().SetCurrentLanguage(showing);
    left.settings().LanguageLeft();
    EXPECT_EQ(left.Language(), "Arabic");
    EXPECT_EQ(left.settings().languageIndex, 2);
  }
}

TEST(SettingManagerLanguage, ThreeStepsRightComeBackAndTheNameFollows) {
  GameRun run;
  run.settings().LanguageRight();
  const std::string before = run.Language();
  // The first step led to index 1; three more go 2, 0, 1, back to the same language. With the
  // first, that makes 4 clicks.
  for (int i = 0; i < 3; ++i) run.settings().LanguageRight();
  EXPECT_EQ(run.Language(), before);
  EXPECT_EQ(run.Played("Click"), 4);
  UiManager::Instance()->ShowSettingDialog();
  // The label is read after two frames with the dialog open, so it has had time to take the
  // current language.
  run.Frames(2);
  auto* name = run.engine->activeScene()->Find("/Canvas/SettingDialog/Content/Language/Name")->GetComponent<platform::Text>();
  EXPECT_EQ(name->text, "English");
}
