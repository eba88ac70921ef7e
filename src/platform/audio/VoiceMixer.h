#pragma once
// Sums the playing voices into the sound device's buffer, so that any number of them can sound at once without
// clipping: each voice is mixed in floating point with a fixed headroom, and a peak limiter then keeps the sum
// under full scale (it turns down at once when a peak would pass its ceiling and comes back up over a fraction of
// a second, so a lone voice or a few quiet ones pass unchanged).
//
// Not thread-safe by itself: the window's back end calls Mix on the device's thread and everything else on the
// main thread, under one lock of its own.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace platform {

class VoiceMixer {
 public:
  /// Each voice's gain before the limiter: room for a few full-scale voices to overlap unlimited.
  static constexpr float kVoiceHeadroom = 0.5f;
  /// The limiter's ceiling, a share of full scale.
  static constexpr float kCeiling = 0.89f;
  /// Seconds for the limiter's gain to recover most (1 − 1/e) of the way back after a peak.
  static constexpr float kRelease = 0.25f;

  /// A device of `frequency` frames a second and `channels` interleaved 16-bit channels (every voice is mono and
  /// goes to all of them alike).
  VoiceMixer(int frequency, int channels);

  /// The same contract as AudioBackend's operations. Start reads the clip's samples (main thread); the mixer
  /// keeps the clip while the voice plays.
  void Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop);
  void Stop(VoiceId voice) { voices_.erase(voice); }
  void SetVolume(VoiceId voice, float volume);
  /// True until a one-shot voice's last sample has been mixed.
  bool IsPlaying(VoiceId voice) const { return voices_.count(voice) > 0; }
  void StopAll() { voices_.clear(); }

  /// Writes the next `out.size() / channels` frames, moving every voice on; voices that reach their end stop.
  void Mix(std::span<std::int16_t> out);

  /// The limiter's gain now (1 when it is not turning anything down).
  float limiterGain() const { return gain_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::span<const std::int16_t> samples;
    double position = 0.0;  ///< in the clip's samples
    double step = 1.0;      ///< clip samples per device frame
    float volume = 1.f;
    bool loop = false;
  };
  /// Adds the voice's next frames to `sum`; false once it has played to its end.
  static bool Accumulate(Voice& voice, std::span<float> sum);

  int frequency_;
  int channels_;
  float gain_ = 1.f;
  float recovery_;  // per frame, the share of the gap to 1 the gain closes
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<float> sum_;
};

}  // namespace platform
