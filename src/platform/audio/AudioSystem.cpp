/*
 * Keeps a back end installed from construction on, and silences the outgoing one before it is
 * replaced or destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/Engine.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine)
    : backend_(std::make_unique<SilentAudioBackend>([&engine] { return engine.time.unscaledTime; })) {}

AudioSystem::~AudioSystem() { backend_->StopAll(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_->StopAll();
  backend_ = std::move(backend);
}

}  // namespace platform
