/*
 * Models playback without sound: each voice is a record of clip, start time, volume and looping,
 * and whether it still sounds is worked out from the clock when asked.
 */
#include "platform/audio/AudioBackend.h"

namespace platform {

void SilentAudioBackend::Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  voices_[voice] = Voice{std::move(clip), realTime_(), volume, loop};
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  // A 44100-sample clip at 44100 Hz started at 10.0 s plays until just before 11.0 s.
  return v.loop || realTime_() - v.startedAt < double(v.clip->length());
}

float SilentAudioBackend::VolumeOf(VoiceId voice) const {
  return IsPlaying(voice) ? voices_.at(voice).volume : 0.f;
}

}  // namespace platform
