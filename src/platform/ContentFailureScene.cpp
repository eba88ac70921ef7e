/*
 * Builds a small canvas scene in code, a dark red background with the message over it, and adds
 * the finished tree to a newly created scene.
 */
#include "platform/ContentFailureScene.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// "scenes/Game.json: /World/Shop: unknown field" reads best one step of the way down a line.
std::string OnePartALine(const std::string& message) {
  // For "a: b", the separator is at 1, "a:" and a line break are kept, and the search goes on from
  // 3, past the space. Text without ": " comes back unchanged.
  std::string lines;
  size_t from = 0;
  for (size_t at = message.find(": "); at != std::string::npos; at = message.find(": ", from)) {
    lines += message.substr(from, at + 1 - from) + "\n";
    from = at + 2;
  }
  return lines + message.substr(from);
}

SceneObject& Stretched(SceneObject& parent, const std::string& name, Vec2 inset) {
  SceneObject& child = parent.CreateChild(name);
  auto& rect = child.AddComponent<RectTransform>();
  rect.anchorMin = {0.f, 0.f};
  rect.anchorMax = {1.f, 1.f};
  // The inset counts on both sides, hence the factor of two: {60, 120} gives a sizeDelta of {-120,
  // -240}.
  rect.sizeDelta = -2.f * inset;
  return child;
}

}  // namespace

Scene& ShowContentFailure(Engine& engine, const std::string& message) {
  Scene& scene = engine.scenes.CreateScene("ContentFailure");
  auto root = std::make_unique<SceneObject>("Canvas");
  root->AddComponent<Canvas>();
  auto& scaler = root->AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.f, 1920.f};
  root->AddComponent<RectTransform>();
  Stretched(*root, "Background", {0.f, 0.f}).AddComponent<Image>().color = {0.35f, 0.05f, 0.05f, 1.f};
  auto& text = Stretched(*root, "Message", {60.f, 120.f}).AddComponent<Text>();
  text.text = "The game's content is broken:\n\n" + OnePartALine(message);
  text.fontSize = 40;
  text.color = {1.f, 0.93f, 0.85f, 1.f};
  text.alignment = Text::Alignment::MiddleCenter;
  // The message quotes content and may hold markup characters, which have to appear as they are.
  text.supportRichText = false;
  // The tree joins the scene only once its components are set up.
  scene.AddRoot(std::move(root));
  return scene;
}

}  // namespace platform
