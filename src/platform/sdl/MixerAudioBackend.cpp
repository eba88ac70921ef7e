/*
 * Plays voices on SDL_mixer channels, converting each clip to the device's format on first use.
 * Start stops the voice's old sound, fetches the chunk through ChunkOf and a channel through
 * FreeChannel, then records the pairing in two tables: voice to channel, and channel to latest
 * voice. Other calls go through ChannelOf, which trusts a pairing only if both tables agree.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/SystemAllocations.h"

namespace platform::sdl {

namespace {
constexpr int kFirstChannels = 16;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& why) {
  BeginSystemAllocations();  // until the device closes, in the destructor
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    EndSystemAllocations();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EndSystemAllocations();
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  // The device may run in another format than the one requested; ChunkOf converts to what is
  // reported here.
  Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->deviceChannels_);
  backend->channels_ = Mix_AllocateChannels(kFirstChannels);
  backend->channelVoices_.assign(std::size_t(backend->channels_), 0);
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback must end before the chunks are freed, and the chunks go before the mixer closes.
  // Their sample bytes are members and outlive this body.
  Mix_HaltChannel(-1);
  for (auto& [clip, sound] : sounds_) Mix_FreeChunk(sound.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EndSystemAllocations();
}

Mix_Chunk* MixerAudioBackend::ChunkOf(const std::shared_ptr<const AudioClip>& clip) {
  auto [it, added] = sounds_.try_emplace(clip.get());
  Sound& sound = it->second;
  if (!added) return sound.chunk;
  // The map is keyed by address, so the entry keeps the clip alive; otherwise a new clip could
  // reuse the address and get the old sound.
  sound.clip = clip;
  const auto samples = clip->samples();
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->sampleRate(), format_, Uint8(deviceChannels_),
                    frequency_);
  cvt.len = int(samples.size_bytes());
  // SDL converts in place and may need up to len_mult times the source size on the way; the buffer
  // is cut to the final length afterwards.
  sound.bytes.assign(std::size_t(cvt.len) * std::size_t(std::max(cvt.len_mult, 1)), 0);
  if (!samples.empty()) std::memcpy(sound.bytes.data(), samples.data(), samples.size_bytes());
  cvt.buf = sound.bytes.data();
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  sound.bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk points into `bytes` without copying, so that vector must not be resized or freed
  // while the chunk is in use.
  sound.chunk = Mix_QuickLoad_RAW(sound.bytes.data(), Uint32(sound.bytes.size()));
  return sound.chunk;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  const auto it = voiceChannels_.find(voice);
  if (it == voiceChannels_.end()) return -1;
  const int channel = it->second;
  // Channels are reused once a sound ends. If voice 5 finished on channel 3 and voice 6 now plays
  // there, voice 5 gets -1 and cannot stop or change voice 6.
  return channelVoices_[std::size_t(channel)] == voice ? channel : -1;
}

int MixerAudioBackend::FreeChannel() {
  for (int c = 0; c < channels_; ++c)
    if (!Mix_Playing(c)) return c;
  const int first = channels_;
  // Doubling 16 busy channels gives 32 and returns channel 16, the first new one. If no channel
  // was added, the result is -1 and Start plays nothing.
  channels_ = Mix_AllocateChannels(channels_ * 2);
  channelVoices_.resize(std::size_t(channels_), 0);
  return first < channels_ ? first : -1;
}

void MixerAudioBackend::Start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // Runs even for a null clip, so starting a voice with no clip just silences it.
  Stop(voice);
  if (!clip) return;
  Mix_Chunk* chunk = ChunkOf(clip);
  const int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) return;
  // The volume is clamped to 0..1 and scaled to the mixer's 0..128, so 0.5 becomes 64.
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
  channelVoices_[std::size_t(channel)] = voice;
  voiceChannels_[voice] = channel;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) {
    Mix_HaltChannel(channel);
    channelVoices_[std::size_t(channel)] = 0;
  }
  voiceChannels_.erase(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(channelVoices_.begin(), channelVoices_.end(), 0);
  voiceChannels_.clear();
}

}  // namespace platform::sdl
