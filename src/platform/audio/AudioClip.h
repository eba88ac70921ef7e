#pragma once
// A sound the audio sources play: mono 16-bit PCM samples at a sample rate, either given or made on first use.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A named mono sound. Every clip the game makes is 16-bit PCM at 44100 Hz.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Synthesizer = std::function<std::vector<std::int16_t>()>;

  /// A clip of ready samples.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate = kSampleRate);
  /// A clip of `sampleCount` samples that `synthesize` makes on the first call of samples(); it must return
  /// exactly that many.
  AudioClip(std::string name, int sampleCount, Synthesizer synthesize, int sampleRate = kSampleRate);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  int sampleCount() const { return sampleCount_; }
  /// Seconds of real time the clip lasts once through.
  float length() const { return float(sampleCount_) / float(sampleRate_); }

  /// The samples, made on the first call when the clip was given a synthesizer. Main thread only.
  std::span<const std::int16_t> samples() const;

 private:
  std::string name_;
  int sampleRate_;
  int sampleCount_;
  Synthesizer synthesize_;
  mutable std::optional<std::vector<std::int16_t>> samples_;
};

}  // namespace platform
