/*
 * Turns the playing voices into interleaved 16-bit frames. Start files a voice under its id, and
 * each Mix call lets Accumulate add that voice's next frames to a mono float buffer, drops the
 * voices that report their end, and runs the sum through a limiter. The limiter's gain carries
 * over from one buffer to the next.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// At 44100 frames a second recovery_ is 1 − exp(−1/11025), about 0.00009 a frame.
VoiceMixer::VoiceMixer(int frequency, int channels)
    : frequency_(std::max(1, frequency)),
      channels_(std::max(1, channels)),
      recovery_(1.f - std::exp(-1.f / (kRelease * float(frequency_)))) {}

void VoiceMixer::Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // Erased first because emplace would keep an existing voice; an empty clip therefore still
  // silences the id.
  voices_.erase(voice);
  if (!clip || clip->sampleCount() == 0) return;
  Voice v;
  v.samples = clip->samples();
  v.step = double(clip->sampleRate()) / double(frequency_);
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.loop = loop;
  v.clip = std::move(clip);
  voices_.emplace(voice, std::move(v));
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

bool VoiceMixer::Accumulate(Voice& voice, std::span<float> sum) {
  const auto& s = voice.samples;
  const double size = double(s.size());
  const float gain = voice.volume * kVoiceHeadroom / 32768.f;
  for (float& out : sum) {
    if (voice.position >= size) {
      if (!voice.loop) return false;
      // fmod keeps the fraction past the end, so the loop's pitch and phase hold.
      voice.position = std::fmod(voice.position, size);
    }
    // Linear interpolation, wrapping into the start for a loop, so a device of another rate hears no seam.
    const size_t i = size_t(voice.position);
    const double frac = voice.position - double(i);
    const size_t next = i + 1 < s.size() ? i + 1 : (voice.loop ? 0 : i);
    out += gain * float(double(s[i]) + (double(s[next]) - double(s[i])) * frac);
    voice.position += voice.step;
  }
  return voice.loop || voice.position < size;
}

void VoiceMixer::Mix(std::span<std::int16_t> out) {
  const size_t frames = out.size() / size_t(channels_);
  sum_.assign(frames, 0.f);
  for (auto it = voices_.begin(); it != voices_.end();)
    it = Accumulate(it->second, sum_) ? std::next(it) : voices_.erase(it);
  for (size_t f = 0; f < frames; ++f) {
    const float level = std::abs(sum_[f]);
    gain_ += (1.f - gain_) * recovery_;
    // The cut follows the recovery step, so no frame passes the ceiling: a level of 1.78 sets the
    // gain to 0.5.
    if (level * gain_ > kCeiling) gain_ = kCeiling / level;
    const auto sample = std::int16_t(std::lround(std::clamp(sum_[f] * gain_, -1.f, 1.f) * 32767.f));
    for (int c = 0; c < channels_; ++c) out[f * size_t(channels_) + size_t(c)] = sample;
  }
}

}  // namespace platform
