#pragma once
// What the window shows when the game's content is broken: the content cannot be trusted to draw its own message,
// so this scene is built in code.
#include <string>

namespace platform {

class Engine;
class Scene;

/// Replaces the active scene with one that shows only `message` (light text on dark red, wrapped to the screen,
/// each ": "-separated part of the message on a line of its own) and returns it.
Scene& ShowContentFailure(Engine& engine, const std::string& message);

}  // namespace platform
