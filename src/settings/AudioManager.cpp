/*
 * Plays music and effects after asking the settings whether their switch is on, and counts what
 * was started. Single effects restart their one source, while pooled ones look for a silent source
 * on the same object and add one if none is free. Both paths end in Count, whose totals
 * AudioSummary reports together with the pool sizes.
 */
#include "settings/AudioManager.h"

#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "settings/SettingManager.h"

using platform::AudioSource;

void AudioManager::OnEnable() {
  // The flag is set even when the music switch is off, so enabling the manager again does not
  // start the music; that takes a call to PlayBackgroundMusic.
  if (musicStarted_) return;
  musicStarted_ = true;
  PlayBackgroundMusic();
}

bool AudioManager::IsOpenSound() {
  const SettingManager* settings = SettingManager::Instance();
  // Without a SettingManager the sound counts as switched on.
  return !settings || settings->IsOpenSound();
}

bool AudioManager::IsOpenMusic() {
  const SettingManager* settings = SettingManager::Instance();
  return !settings || settings->IsOpenMusic();
}

void AudioManager::PlayBackgroundMusic() {
  if (!IsOpenMusic() || !bgSource) return;
  bgSource->Play();
  ++playCounts_["Music"];
}

void AudioManager::StopBackGroundMusic() {
  if (bgSource && bgSource->isPlaying()) bgSource->Stop();
}

void AudioManager::PlayClickAudio() { PlaySingle(clickSource.get()); }

void AudioManager::PlayUnlockAudio() { PlaySingle(unlcokSource.get()); }

void AudioManager::PlayGetMoneyAudio(float volume) { PlayPooled(getMoneySource.get(), getMoneyClip, volume); }

void AudioManager::PlayUseMoneyAudio(float volume) { PlayPooled(useMoneySource.get(), useMoneyClip, volume); }

void AudioManager::PlayGiveAudio(float volume) { PlayPooled(giveSource.get(), giveClip, volume); }

void AudioManager::PlayPickUpAudio(float volume) { PlayPooled(pickUpSource.get(), pickUpClip, volume); }

void AudioManager::PlaySingle(AudioSource* source) {
  if (!IsOpenSound() || !source) return;
  source->Play();
  Count(source->clip());
}

void AudioManager::PlayPooled(AudioSource* source, const std::shared_ptr<const platform::AudioClip>& clip,
                              float volume) {
  if (!IsOpenSound() || !source || !clip) return;
  platform::SceneObject& carrier = source->gameObject();
  AudioSource* free = nullptr;
  // The pool is simply the sources on this object: with three there and all sounding, a fourth is
  // added below and found again by later calls.
  for (AudioSource* candidate : carrier.GetComponents<AudioSource>())
    if (!candidate->isPlaying()) {
      free = candidate;
      break;
    }
  if (!free) {
    free = &carrier.AddComponent<AudioSource>();
    free->SetPlayOnAwake(false);
  }
  // Clip and volume are set on every play, because a reused source still has those of its last
  // one.
  free->SetClip(clip);
  free->SetVolume(volume);
  free->Play();
  Count(clip);
}

void AudioManager::Count(const std::shared_ptr<const platform::AudioClip>& clip) {
  if (clip) ++playCounts_[clip->name()];
}

nlohmann::json AudioSummary() {
  const AudioManager* audio = AudioManager::Instance();
  if (!audio) return nullptr;
  nlohmann::json pools = nlohmann::json::object();
  const std::pair<const char*, const platform::Ref<AudioSource>&> pooled[] = {
      {"GetMoney", audio->getMoneySource}, {"UseMoney", audio->useMoneySource},
      {"Give", audio->giveSource}, {"PickUp", audio->pickUpSource}};
  // An effect whose source is not set is left out of "pools" instead of being reported as 0.
  for (const auto& [name, source] : pooled)
    if (source) pools[name] = source->gameObject().GetComponents<AudioSource>().size();
  const bool playing = audio->bgSource && audio->bgSource->isPlaying();
  return {{"music", playing ? "playing" : "stopped"}, {"played", audio->playCounts()}, {"pools", pools}};
}
