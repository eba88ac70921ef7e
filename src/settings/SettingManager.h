#pragma once
// The player's settings: the music, sound, vibration and guide switches, each stored in the save store and shown as an
// on/off icon in the settings dialog, and the display language, stepped through Chinese, English and Arabic.
//
// Content: ivMusic, ivSound, ivVibration and ivGuide are the switches' icon images; icons names their sprites in
// pairs, on then off: 0 music on, 1 music off, 2 sound on, 3 sound off, 4 vibration on, 5 vibration off, 6 guide
// on, 7 guide off. The dialog's buttons call ClickMusic, ClickSound, ClickVibration, ClickGuide, LanguageLeft and
// LanguageRight. A further switch is one
// more icon field, one more pair of sprites and a Click operation on Toggle.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class Image;
}

class SettingManager : public Singleton<SettingManager> {
 public:
  // Set in the content.
  platform::Ref<platform::Image> ivMusic;
  platform::Ref<platform::Image> ivSound;
  platform::Ref<platform::Image> ivVibration;
  platform::Ref<platform::Image> ivGuide;
  std::vector<std::string> icons;

  /// The languages in stepping order, as the localisation names them.
  static constexpr const char* Languages[] = {"Chinese", "English", "Arabic"};

  // State.
  bool isOpenMusic = true;
  bool isOpenSound = true;
  bool isOpenVibration = true;
  bool isOpenGuide = true;
  /// Position in Languages; 0 at every start whatever language shows, never stored.
  int languageIndex = 0;

  bool IsOpenMusic() const { return isOpenMusic; }
  bool IsOpenSound() const { return isOpenSound; }
  /// Stored and shown only: nothing in the game vibrates.
  bool IsOpenVibration() const { return isOpenVibration; }
  /// Whether the guide to the next goal shows (NextGoalGuide).
  bool IsOpenGuide() const { return isOpenGuide; }

  /// Registers the singleton, loads the four switches ("SettingMusic", "SettingSound", "SettingVibration",
  /// "SettingGuide", each true when absent) and shows their icons. Starts no music: the audio manager does.
  void Awake() override;

  /// Flips the music switch, stores it, shows its icon, clicks, and starts or stops the music at once.
  void ClickMusic();
  /// Flips the sound switch, stores it, shows its icon, then clicks: switching sound on clicks, off is silent.
  void ClickSound();
  void ClickVibration();
  void ClickGuide();
  /// Click, then the previous language (from 0 to the last).
  void LanguageLeft();
  /// Click, then the next language (from the last to 0).
  void LanguageRight();
  /// Makes Languages[languageIndex] the current language; any other index does nothing.
  void SetLanguage();

 private:
  /// Flips `value`, stores it under `key` and shows it on `icon` with the pair of sprites from `onIcon`.
  void Toggle(bool& value, const std::string& key, platform::Image* icon, size_t onIcon);
  void ShowIcon(platform::Image* icon, bool on, size_t onIcon) const;
  static void Click();
};
