/*
 * Flips, stores and shows four on/off switches and steps through the display languages. Each
 * switch click goes through Toggle, which changes the flag, saves it and passes it to ShowIcon, so
 * the flag, its stored value and its icon change together. The arrows move languageIndex round the
 * Languages table, and SetLanguage then hands the entry to the localisation system.
 */
#include "settings/SettingManager.h"

#include <iterator>

#include "core/Config.h"
#include "platform/Engine.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/Image.h"
#include "settings/AudioManager.h"

namespace {
// Derived from the table, so a language added to Languages is stepped through without a change
// here.
constexpr int kLanguageCount = int(std::size(SettingManager::Languages));
}

void SettingManager::Awake() {
  Singleton<SettingManager>::Awake();
  platform::SaveStore& save = engine().saveStore();
  isOpenMusic = save.LoadBool(Key::SettingMusic, true);
  isOpenSound = save.LoadBool(Key::SettingSound, true);
  isOpenVibration = save.LoadBool(Key::SettingVibration, true);
  isOpenGuide = save.LoadBool(Key::SettingGuide, true);
  ShowIcon(ivMusic.get(), isOpenMusic, 0);
  ShowIcon(ivSound.get(), isOpenSound, 2);
  ShowIcon(ivVibration.get(), isOpenVibration, 4);
  ShowIcon(ivGuide.get(), isOpenGuide, 6);
}

void SettingManager::ClickMusic() {
  Toggle(isOpenMusic, Key::SettingMusic, ivMusic.get(), 0);
  Click();
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  // Toggle has already run, so isOpenMusic holds the new value.
  if (isOpenMusic)
    audio->PlayBackgroundMusic();
  else
    audio->StopBackGroundMusic();
}

void SettingManager::ClickSound() {
  Toggle(isOpenSound, Key::SettingSound, ivSound.get(), 2);
  Click();
}

void SettingManager::ClickVibration() {
  Toggle(isOpenVibration, Key::SettingVibration, ivVibration.get(), 4);
  Click();
}

void SettingManager::ClickGuide() {
  Toggle(isOpenGuide, Key::SettingGuide, ivGuide.get(), 6);
  Click();
}

void SettingManager::LanguageLeft() {
  Click();
  // Wraps at the low end: with three languages, 0 goes to 2.
  languageIndex = languageIndex == 0 ? kLanguageCount - 1 : languageIndex - 1;
  SetLanguage();
}

void SettingManager::LanguageRight() {
  Click();
  languageIndex = languageIndex == kLanguageCount - 1 ? 0 : languageIndex + 1;
  SetLanguage();
}

void SettingManager::SetLanguage() {
  // languageIndex is a public field, so its range is checked before it indexes the table.
  if (languageIndex < 0 || languageIndex >= kLanguageCount) return;
  engine().System<platform::Localization>().SetCurrentLanguage(Languages[languageIndex]);
}

void SettingManager::Toggle(bool& value, const std::string& key, platform::Image* icon, size_t onIcon) {
  value = !value;
  engine().saveStore().SaveBool(key, value);
  ShowIcon(icon, value, onIcon);
}

void SettingManager::ShowIcon(platform::Image* icon, bool on, size_t onIcon) const {
  // The off sprite directly follows the on sprite: sound passes 2, so on reads icons[2] and off
  // icons[3]. An index past the end of icons leaves the sprite as it is.
  const size_t index = on ? onIcon : onIcon + 1;
  if (icon && index < icons.size()) icon->sprite = icons[index];
}

void SettingManager::Click() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickAudio();
}
