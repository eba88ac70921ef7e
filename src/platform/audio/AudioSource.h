#pragma once
// A component that plays one clip at a time, like a loudspeaker on its object. An object may carry several.
#include <memory>

#include "platform/Component.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace platform {

/// A sound source. Content: {"type": "AudioSource", "clip": "BackgroundMusic", "volume": 0.5, "loop": true,
/// "playOnAwake": true}; the clip is a name of the clip library (AudioClips.h).
///
/// A source plays only while it is enabled and its object is active: it stops when disabled or destroyed, and,
/// with playOnAwake, starts each time it becomes enabled. Playing time is real time: a time scale of 0 does not
/// hold a sound back.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  /// A copy has the original's settings but is silent, with a voice of its own.
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Takes effect at the next Play; a playing sound goes on.
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  /// Clamped to 0..1; a playing sound follows at once.
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  /// Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// True while the clip sounds (see AudioBackend::IsPlaying).
  bool isPlaying() const;
  /// Plays the clip from its start, cutting off what this source was playing. Without a clip, or while the source
  /// is disabled or its object inactive, nothing plays and a line is logged ("AUDIO: ...").
  void Play();
  /// Stops the sound; harmless when nothing plays.
  void Stop();
  /// The back end's voice of this source; 0 before its first Play.
  VoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  friend void RegisterAudioTypes();
  AudioBackend& backend() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  VoiceId voice_ = 0;  // 0 until first played
};

/// Registers AudioSource with the content loader.
void RegisterAudioTypes();

}  // namespace platform
