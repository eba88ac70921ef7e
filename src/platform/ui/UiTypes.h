#pragma once
namespace platform {
/// Registers the interface's component types and their fields with the content loader (idempotent).
void RegisterUiTypes();
}  // namespace platform
