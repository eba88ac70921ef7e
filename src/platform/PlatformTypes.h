#pragma once
namespace platform {
/// Registers the engine layer's component and data asset types with the content loader (idempotent).
void RegisterPlatformTypes();
}  // namespace platform
