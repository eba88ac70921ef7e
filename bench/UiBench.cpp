// Pointer routing over a full dialog: a backdrop, a panel and a scroll list of 20 rows of 9 elements each
// (about 200 elements), under a heads-up display canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, bool text = false,
                     Vec2 anchor = {0.5f, 0.5f}) {
  SceneObject& o = parent.CreateChild(name);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  if (text) {
    o.AddComponent<Text>().text = "<color=#F35758>$</color>120";
  } else {
    o.AddComponent<Image>();
  }
  return o;
}

SceneObject& AddCanvas(Scene& scene, const std::string& name, int order) {
  auto object = std::make_unique<SceneObject>(name);
  object->AddComponent<RectTransform>();
  object->AddComponent<Canvas>().sortingOrder = order;
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080, 960};
  return scene.AddRoot(std::move(object));
}

/// The warehouse-like dialog of the game, open over the heads-up display; returns the element count.
int BuildDialog(Scene& scene) {
  int count = 0;
  SceneObject& hud = AddCanvas(scene, "Hud", 0);
  for (int i = 0; i < 6; ++i, ++count) Element(hud, "Badge" + std::to_string(i), {-400.f + 160.f * i, 400}, {140, 60});
  SceneObject& dialogCanvas = AddCanvas(scene, "Dialogs", 1);
  SceneObject& dialog = Element(dialogCanvas, "WarehouseDialog", {0, 0}, {1080, 1920});
  SceneObject& panel = Element(dialog, "Content", {0, 0}, {900, 1200});
  SceneObject& view = Element(panel, "ListView", {0, -50}, {860, 1000});
  view.AddComponent<RectMask2D>();
  auto& scroll = view.AddComponent<ScrollRect>();
  SceneObject& list = view.CreateChild("ListContent");
  auto& listRect = list.AddComponent<RectTransform>();
  listRect.anchorMin = listRect.anchorMax = listRect.pivot = {0.5f, 1.f};
  listRect.sizeDelta = {860, 20 * 150};
  scroll.content.Reset(&listRect);
  count += 4;
  for (int r = 0; r < 20; ++r) {
    SceneObject& row = Element(list, "Row" + std::to_string(r), {0, -75.f - 150.f * r}, {840, 140}, false, {0.5f, 1.f});
    SceneObject& iconBg = Element(row, "IconBg", {-340, 0}, {120, 120});
    Element(iconBg, "Icon", {0, 0}, {100, 100});
    Element(row, "Title", {-120, 30}, {300, 50}, true);
    Element(row, "Money", {-120, -30}, {300, 50}, true);
    Element(row, "Hired", {300, 0}, {160, 60}).SetActive(r % 2 == 0);
    SceneObject& hire = Element(row, "Hire", {300, 0}, {200, 120});
    Element(hire, "Upgrade", {0, 30}, {180, 50}).AddComponent<Button>();
    Element(hire, "LookAds", {0, -30}, {180, 50}).AddComponent<Button>();
    count += 9;
  }
  return count;
}

/// One frame's worth of pointer input (a tap on a row's button) routed through the UI step.
void BM_PointerRoutingOverAFullDialog(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  const int elements = BuildDialog(scene);
  UiSystem& ui = engine.System<UiSystem>();
  ui.LayoutAll();
  // The "Upgrade" button of the third row: canvas units from the centre, halved by the canvas scale.
  const Vec2 button = Vec2(270 + 300 * 0.5f, 480 + (500 - 50 - 75 - 150 * 2 + 30) * 0.5f);
  const Graphic* hit = ui.Raycast(button);
  if (!hit || hit->gameObject().name() != "Upgrade" || hit->gameObject().parent()->parent()->name() != "Row2") {
    state.SkipWithError("the tap misses the button");
    return;
  }
  for (auto _ : state) {
    engine.input.QueuePointer({PointerEvent::Kind::Down, button, 0});
    engine.input.QueuePointer({PointerEvent::Kind::Up, button, 0});
    ui.OnInput();  // lays out every canvas, then routes both events
  }
  state.counters["elements"] = elements;
}
BENCHMARK(BM_PointerRoutingOverAFullDialog);

/// The hit test alone, for a point that misses every element (the worst case: every graphic is tried).
void BM_RaycastMissingEverything(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  BuildDialog(scene);
  UiSystem& ui = engine.System<UiSystem>();
  ui.LayoutAll();
  scene.Find("Dialogs/WarehouseDialog")->GetComponent<Image>()->raycastTarget = false;
  for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({2, 2}));
}
BENCHMARK(BM_RaycastMissingEverything);

/// The layout pass that runs twice a frame.
void BM_LayoutAll(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  BuildDialog(scene);
  UiSystem& ui = engine.System<UiSystem>();
  for (auto _ : state) ui.LayoutAll();
}
BENCHMARK(BM_LayoutAll);

/// A drag handler that does nothing, like a joystick at rest.
class DragSink : public ComponentOf<DragSink>, public IPointerDownHandler, public IDragHandler {
 public:
  void OnPointerDown(const PointerEventData&) override {}
  void OnDrag(const PointerEventData&) override {}
};

/// A store's interface in play: the heads-up display and a small world-space canvas over each of `range(0)`
/// customers (a bubble, its icon and a price), while something elsewhere in the scene is shown or hidden every
/// frame (a coin landing, a customer arriving).
struct StoreInterface {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  UiSystem& ui = engine.System<UiSystem>();
  SceneObject* coin = nullptr;
  explicit StoreInterface(int customers) {
    SceneObject& hud = AddCanvas(scene, "Hud", 0);
    for (int i = 0; i < 6; ++i) Element(hud, "Badge" + std::to_string(i), {-400.f + 160.f * i, 400}, {140, 60});
    SceneObject& joystick = Element(hud, "Joystick", {0, -600}, {1080, 700});
    joystick.AddComponent<DragSink>();
    Element(joystick, "Knob", {0, 0}, {200, 200});
    for (int i = 0; i < customers; ++i) {
      auto customer = std::make_unique<SceneObject>("Customer" + std::to_string(i));
      customer->transform().SetLocalPosition({float(i), 0, 5});
      SceneObject& bubble = customer->CreateChild("Canvas");
      bubble.AddComponent<RectTransform>().sizeDelta = {200, 100};
      bubble.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
      Element(Element(bubble, "Icon", {0, 0}, {80, 80}), "Price", {0, -50}, {120, 40}, true);
      scene.AddRoot(std::move(customer));
    }
    coin = &scene.AddRoot(std::make_unique<SceneObject>("Coin"));
    ui.LayoutAll();
  }
};

/// The layout pass of a frame in which nothing of the interface moved but the scene's tree changed elsewhere.
void BM_LayoutAllWhileTheSceneChangesElsewhere(benchmark::State& state) {
  StoreInterface store(int(state.range(0)));
  bool shown = true;
  for (auto _ : state) {
    shown = !shown;
    store.coin->SetActive(shown);
    store.ui.LayoutAll();
  }
  state.counters["canvases"] = double(state.range(0) + 1);
}
BENCHMARK(BM_LayoutAllWhileTheSceneChangesElsewhere)->Arg(10)->Arg(30);

/// A finger moving the joystick: one drag routed per frame, as the autoplay bot steers.
void BM_JoystickDrag(benchmark::State& state) {
  StoreInterface store(20);
  const Vec2 home{270, 180};
  store.engine.input.QueuePointer({PointerEvent::Kind::Down, home, 0});
  store.ui.OnInput();
  float angle = 0.f;
  for (auto _ : state) {
    angle += 0.1f;
    store.engine.input.QueuePointer({PointerEvent::Kind::Drag, home + 60.f * Vec2(std::cos(angle), std::sin(angle)), 0});
    store.ui.OnInput();
  }
}
BENCHMARK(BM_JoystickDrag);

}  // namespace
