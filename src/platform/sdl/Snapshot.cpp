#include "platform/sdl/Snapshot.h"

#include <stdexcept>

#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform::sdl {

std::optional<Image> RenderSnapshot(Engine& engine, int width, int height, std::string& why, float worldScale) {
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.visible = false;
  settings.resizable = false;
  auto window = GlWindow::Open(settings, why);
  if (!window) return std::nullopt;
  // Scenes built in code may not have had a frame yet, whose end lays the interface out.
  if (auto* ui = engine.FindSystem<UiSystem>()) ui->LayoutAll();
  try {
    FrameRenderer renderer(window->gl(), 0);
    renderer.SetWorldScale(worldScale);
    renderer.Render(engine, width, height);
    return renderer.target().Read();
  } catch (const std::runtime_error& e) {
    why = e.what();
    return std::nullopt;
  }
}

}  // namespace platform::sdl
