#pragma once
// The game's sound: the background music and the effects, each heard only while its switch in the settings is on.
//
// Content layout: the manager's object carries no source of its own; each field names a source on a child object.
// The effects that overlap quickly (money collected, money paid, a hand-over, a pick-up) play through every audio
// source on their source's object, the pool, which grows by one source whenever all of them are sounding, so a
// new play never cuts off one still heard; it never shrinks. The click and the unlock chime have one source each
// and restart it.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Singleton.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSource;
}

class AudioManager : public Singleton<AudioManager> {
 public:
  // Set in the content.
  platform::Ref<platform::AudioSource> bgSource;
  platform::Ref<platform::AudioSource> clickSource;
  platform::Ref<platform::AudioSource> getMoneySource;
  std::shared_ptr<const platform::AudioClip> getMoneyClip;
  platform::Ref<platform::AudioSource> useMoneySource;
  std::shared_ptr<const platform::AudioClip> useMoneyClip;
  platform::Ref<platform::AudioSource> giveSource;
  std::shared_ptr<const platform::AudioClip> giveClip;
  platform::Ref<platform::AudioSource> pickUpSource;
  std::shared_ptr<const platform::AudioClip> pickUpClip;
  platform::Ref<platform::AudioSource> unlcokSource;

  /// The first time the manager is enabled the music starts (if its switch is on).
  void OnEnable() override;

  /// Plays the music from its start while the music switch is on; otherwise nothing.
  void PlayBackgroundMusic();
  /// Stops the music if it plays, whatever the switch says.
  void StopBackGroundMusic();
  /// The interface click (dialogs, settings buttons, claims), while the sound switch is on.
  void PlayClickAudio();
  /// Something unlocked (a product kind, a hired waiter), while the sound switch is on.
  void PlayUnlockAudio();
  /// The pooled effects at `volume` (0..1), while the sound switch is on.
  void PlayGetMoneyAudio(float volume);
  void PlayUseMoneyAudio(float volume);
  void PlayGiveAudio(float volume);
  void PlayPickUpAudio(float volume);

  /// Times each effect was heard this run, by clip name ("Click", "GetMoney", ...), and music starts ("Music").
  const std::map<std::string, int>& playCounts() const { return playCounts_; }

 private:
  /// Plays `clip` through the pool on `source`'s object: the first source not sounding, else a new one.
  void PlayPooled(platform::AudioSource* source, const std::shared_ptr<const platform::AudioClip>& clip, float volume);
  void PlaySingle(platform::AudioSource* source);
  void Count(const std::shared_ptr<const platform::AudioClip>& clip);
  static bool IsOpenSound();
  static bool IsOpenMusic();

  bool musicStarted_ = false;
  std::map<std::string, int> playCounts_;
};

/// {"music": "playing" | "stopped", "played": {"GetMoney": n, ...}, "pools": {"GetMoney": sources, ...}}: what
/// the game has sounded, for the headless summary; null without an audio manager.
nlohmann::json AudioSummary();
