/*
 * Connects a component's clip and settings to a voice of the audio system's current back end. The
 * voice is taken at the first successful Play and reused afterwards, so a new Play replaces the
 * source's own sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"

namespace platform {

// voice_ is left at 0, so the copy cannot stop or change the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

AudioBackend& AudioSource::backend() const { return engine().System<AudioSystem>().backend(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (voice_) backend().SetVolume(voice_, volume_);
}

bool AudioSource::isPlaying() const { return voice_ && backend().IsPlaying(voice_); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Line("AUDIO: cannot play the disabled audio source on " + gameObject().Path());
    return;
  }
  if (!clip_) {
    Log::Line("AUDIO: the audio source on " + gameObject().Path() + " has no clip to play");
    return;
  }
  if (!voice_) voice_ = engine().System<AudioSystem>().NewVoice();
  // Clamped again because content loading writes volume_ directly, bypassing SetVolume.
  backend().Start(voice_, clip_, std::clamp(volume_, 0.f, 1.f), loop_);
}

void AudioSource::Stop() {
  if (voice_) backend().Stop(voice_);
}

void AudioSource::OnEnable() {
  // The clip check keeps a source without one from logging a line each time it is enabled.
  if (playOnAwake_ && clip_) Play();
}

void RegisterAudioTypes() {
  ComponentRegistry::Global()
      .Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("loop", &AudioSource::loop_)
      .Field("playOnAwake", &AudioSource::playOnAwake_);
}

}  // namespace platform
