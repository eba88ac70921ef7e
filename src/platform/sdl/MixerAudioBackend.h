#pragma once
// The window's sound: SDL_mixer opens the device and hands its buffer to our own VoiceMixer, which sums every
// audio source's voice with headroom and a limiter, so a burst of coins never clips. SDL_mixer's channels stay
// unused.
#include <memory>
#include <mutex>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceMixer.h"

namespace platform::sdl {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the sound device; nothing (with `why` set) when there is none.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& why);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;

 private:
  MixerAudioBackend(int frequency, int channels) : mixer_(frequency, channels) {}
  /// SDL_mixer's hook, on the device's thread: fills `bytes` of the device's buffer.
  static void Fill(void* self, Uint8* stream, int bytes);

  mutable std::mutex mutex_;  // between the device's thread and the main thread
  VoiceMixer mixer_;
};

}  // namespace platform::sdl
