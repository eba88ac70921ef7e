/*
 * Holds a clip's samples, or the function that makes them on first reading, with the count known
 * from the start.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

namespace platform {

// The count is read before the samples are moved away, which relies on sampleCount_ being declared
// before samples_.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(int(samples.size())), samples_(std::move(samples)) {
  assert(sampleRate_ > 0);
}

AudioClip::AudioClip(std::string name, int sampleCount, Synthesizer synthesize, int sampleRate)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(sampleCount), synthesize_(std::move(synthesize)) {
  assert(sampleRate_ > 0 && sampleCount_ >= 0 && synthesize_);
}

std::span<const std::int16_t> AudioClip::samples() const {
  // Tests for presence, not emptiness, so a clip of zero samples is also synthesised only once.
  if (!samples_) {
    samples_ = synthesize_();
    assert(int(samples_->size()) == sampleCount_ && "a synthesizer must make the promised number of samples");
  }
  return *samples_;
}

}  // namespace platform
