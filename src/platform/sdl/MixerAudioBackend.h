#pragma once
// The window's sound: plays the audio sources' voices through SDL_mixer, each voice on a mixer channel of its own,
// so several sources of one object sound at once. The synthesised clips are converted to the device's format once
// and kept while the back end lives.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioBackend.h"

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

  /// Mixer channels allocated so far (they grow when every one is busy).
  int channelCount() const { return channels_; }

 private:
  MixerAudioBackend() = default;
  /// A clip in the device's format, made on first use.
  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  /// The channel of a voice that still plays it, or -1.
  int ChannelOf(VoiceId voice) const;

  int frequency_ = 44100;
  Uint16 format_ = AUDIO_S16SYS;
  int deviceChannels_ = 2;
  int channels_ = 0;
  std::map<const AudioClip*, Sound> sounds_;
  std::unordered_map<VoiceId, int> voiceChannels_;
  std::vector<VoiceId> channelVoices_;  // per channel, the voice it was last given (0: none)
};

}  // namespace platform::sdl
