#pragma once
// The seam between the audio sources and whatever makes them heard. A back end needs only the operations below;
// the engine's AudioSystem calls them on the main thread. Headless runs use SilentAudioBackend; the window
// installs its SDL_mixer one with AudioSystem::SetBackend.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace platform {

/// One audio source's voice: a source plays at most one sound at a time, and sources never share a voice.
using VoiceId = std::uint32_t;

/// What plays the voices.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Plays `clip` on `voice` from its first sample at `volume` (0..1), once or looping; whatever the voice played
  /// stops first. The samples are `clip->samples()`: mono, 16-bit, at `clip->sampleRate()` (44100 Hz for the
  /// game's clips). The back end keeps `clip` as long as it plays it.
  virtual void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  /// Silences the voice; harmless when it is not playing.
  virtual void Stop(VoiceId voice) = 0;
  /// The volume (0..1) of a playing voice, at once; harmless when it is not playing.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// True while the voice sounds: a looping one until stopped, a one-shot until its clip has played through in
  /// real time (the game's time scale does not slow sound).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Silences every voice.
  virtual void StopAll() = 0;
};

/// Plays nothing, but keeps what would be heard: each voice sounds for its clip's length of real time, from the
/// moment it was started, as read from `realTime` (seconds).
class SilentAudioBackend final : public AudioBackend {
 public:
  explicit SilentAudioBackend(std::function<double()> realTime) : realTime_(std::move(realTime)) {}

  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override { voices_.clear(); }

  /// The volume a playing voice would sound at; 0 when it is silent.
  float VolumeOf(VoiceId voice) const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double startedAt = 0.0;
    float volume = 1.f;
    bool loop = false;
  };
  std::function<double()> realTime_;
  std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace platform
