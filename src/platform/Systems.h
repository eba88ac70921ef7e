#pragma once
namespace platform {
class Engine;
/// Creates the engine's systems in the order their frame steps run.
void CreateEngineSystems(Engine& engine);
}  // namespace platform
