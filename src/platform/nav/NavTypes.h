#pragma once
namespace platform {
/// Registers NavFloor, NavObstacle and NavAgent with the content loader.
void RegisterNavTypes();
}  // namespace platform
