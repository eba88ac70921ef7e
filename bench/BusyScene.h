/*
 * Builds the same scene at each call: places and colours come from loop indices and fixed tables,
 * not from random numbers. Build makes the scene and camera, then fills it through helpers.
 * Primitive adds the solid shapes that Person and Counter are made of; UiElement lies under
 * UiImage and UiText, which serve tags, bubbles and the display. Most helpers hand back references
 * for later changes, while WorldCanvas returns an owning pointer that has to be moved into the
 * scene.
 */
#pragma once
// A busy shop built in code for the renderer's benchmark: a tiled floor, walls, counters stacked with products,
// customers and a keeper that walk and carry, spinning money piles, price tags and progress rings over the floor,
// and a heads-up display with a gold badge, buttons, a joystick and a task list.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace busy_scene {

using namespace platform;

// rgb is 0xRRGGBB, and bits above the lowest 24 are dropped: 0xFFD36E gives 255, 211 and 110, or
// about 1, 0.83 and 0.43.
inline Color Hex(unsigned rgb, float a = 1.f) {
  return Color(float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a);
}

inline MeshRenderer& Primitive(SceneObject& parent, const std::string& name, MeshRenderer::Shape shape, Vec3 at,
                               Vec3 size, Color colour, bool shadow = true) {
  auto& o = parent.CreateChild(name);
  o.transform().SetLocalPosition(at);
  auto& r = o.AddComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.color = colour;
  r.castShadow = shadow;
  return r;
}

inline std::shared_ptr<const AnimatorController> Controller(const char* json) {
  // Parses anew at each call and shares nothing, so Build ends up with 41 controllers: 17 people
  // and 24 money piles. Malformed JSON throws.
  return std::make_shared<const AnimatorController>(AnimatorController::FromJson(nlohmann::json::parse(json)));
}

// The parameter names have to match the SetBool calls in Person. No transitions are listed; Idle
// is the one state.
inline const char* const kPersonController = R"({
  "clips": [{"name": "Idle", "length": 1.0}],
  "parameters": {"Move": false, "Serve": false, "Browse": false},
  "states": [{"name": "Idle", "clip": "Idle"}]
})";

inline const char* const kMoneyController = R"({
  "clips": [{"name": "Money", "length": 2.4}],
  "states": [{"name": "Money", "clip": "Money"}]
})";

// A person of primitives: "Mode" carries the animator, with a body, a head and arms.
inline SceneObject& Person(SceneObject& parent, const std::string& name, Vec3 at, float yaw, Color shirt, bool move,
                           bool serve) {
  // Place and heading sit on the outer object, the animator one level below. A person has 7
  // renderers; serving adds a plate and four phones, 12 in all.
  auto& person = parent.CreateChild(name);
  person.transform().SetLocalPosition(at);
  person.transform().SetLocalEulerAngles({0, yaw, 0});
  auto& model = person.CreateChild("Mode");
  auto& animator = model.AddComponent<Animator>();
  animator.SetController(Controller(kPersonController));
  animator.SetBool("Move", move);
  animator.SetBool("Serve", serve);
  Primitive(model, "LegL", MeshRenderer::Shape::Capsule, {-0.13f, 0.3f, 0}, {0.2f, 0.6f, 0.2f}, Hex(0x4A5470));
  Primitive(model, "LegR", MeshRenderer::Shape::Capsule, {0.13f, 0.3f, 0}, {0.2f, 0.6f, 0.2f}, Hex(0x4A5470));
  Primitive(model, "Body", MeshRenderer::Shape::Capsule, {0, 0.95f, 0}, {0.56f, 0.9f, 0.56f}, shirt);
  Primitive(model, "Head", MeshRenderer::Shape::Sphere, {0, 1.62f, 0}, Vec3(0.46f), Hex(0xFFD9B8));
  Primitive(model, "Hair", MeshRenderer::Shape::Sphere, {0, 1.72f, -0.04f}, {0.48f, 0.3f, 0.46f}, Hex(0x5A3E32));
  for (const char* arm : {"ArmL", "ArmR"}) {
    auto& shoulder = model.CreateChild(arm);
    // arm[3] is the 'L' or 'R' that ends the name. The sleeve hangs 0.28 below this joint, so
    // turning the joint swings the arm from its top.
    shoulder.transform().SetLocalPosition({arm[3] == 'L' ? -0.36f : 0.36f, 1.28f, 0});
    Primitive(shoulder, "Sleeve", MeshRenderer::Shape::Capsule, {0, -0.28f, 0}, {0.16f, 0.6f, 0.16f}, shirt);
  }
  if (serve) {
    auto& plate = person.CreateChild("Content");
    plate.transform().SetLocalPosition({0, 1.0f, 0.55f});
    Primitive(plate, "Plate", MeshRenderer::Shape::Cylinder, {0, 0, 0}, {0.6f, 0.04f, 0.6f}, Hex(0xF4F6FA));
    // Phones 0.08 high at steps of 0.1 leave gaps of 0.02. The lowest, centred at 0.06, rests on
    // the plate, whose top is at 0.02.
    for (int i = 0; i < 4; ++i)
      Primitive(plate, "Phone" + std::to_string(i), MeshRenderer::Shape::Box, {0, 0.06f + 0.1f * float(i), 0},
                {0.34f, 0.08f, 0.5f}, i % 2 ? Hex(0x3C4660) : Hex(0x6FA8F5));
  }
  return person;
}

inline void Counter(SceneObject& parent, const std::string& name, Vec3 at, Color colour, Color product) {
  auto& counter = parent.CreateChild(name);
  counter.transform().SetLocalPosition(at);
  Primitive(counter, "Base", MeshRenderer::Shape::Box, {0, 0.45f, 0}, {2.2f, 0.9f, 1.1f}, colour);
  Primitive(counter, "Top", MeshRenderer::Shape::Box, {0, 0.93f, 0}, {2.3f, 0.08f, 1.2f}, Hex(0xFFFFFF));
  // Centres run -0.75, -0.25, 0.25, 0.75. A product 0.4 high at 1.17 has its foot at 0.97, the
  // upper face of the top slab (0.93 plus half of 0.08).
  for (int i = 0; i < 4; ++i)
    Primitive(counter, "Product" + std::to_string(i), MeshRenderer::Shape::Box, {-0.75f + 0.5f * float(i), 1.17f, 0},
              {0.36f, 0.4f, 0.16f}, product);
}

inline SceneObject& UiElement(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& o = parent.CreateChild(name);
  auto& rect = o.AddComponent<RectTransform>();
  // Both anchors are the same point, so the element does not stretch with its parent: sizeDelta is
  // its full size and position an offset from that point.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return o;
}

inline Image& UiImage(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                      const char* sprite, Color colour = Color(1.f)) {
  auto& image = UiElement(parent, name, anchor, position, size).AddComponent<Image>();
  image.sprite = sprite;
  image.color = colour;
  // Compared as std::string because == on two char pointers would compare addresses. Other sprites
  // keep the default type unless the caller sets it, as PriceTag does for "tag".
  if (std::string(sprite) == "panel" || std::string(sprite) == "button" || std::string(sprite) == "bar")
    image.type = Image::Type::Sliced;
  return image;
}

inline Text& UiText(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    const std::string& words, int fontSize, Color colour = Color(1.f),
                    Text::Alignment alignment = Text::Alignment::MiddleCenter) {
  auto& text = UiElement(parent, name, anchor, position, size).AddComponent<Text>();
  text.text = words;
  text.fontSize = fontSize;
  text.color = colour;
  text.alignment = alignment;
  return text;
}

// A world-space canvas of 200 × 200 units, 1/100 world unit each, built before it joins the scene.
inline std::unique_ptr<SceneObject> WorldCanvas(const std::string& name, Vec3 at) {
  auto canvas = std::make_unique<SceneObject>(name);
  auto& rect = canvas->AddComponent<RectTransform>();
  rect.sizeDelta = {200, 200};
  rect.Layout();
  canvas->transform().SetPosition(at);
  canvas->transform().SetLocalScale(Vec3(0.01f));
  canvas->AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  return canvas;
}

inline void PriceTag(Scene& scene, Vec3 at, const std::string& price, float progress) {
  auto tag = WorldCanvas("PriceTag", at);
  UiImage(*tag, "Back", {0.5f, 0.5f}, {0, 0}, {200, 120}, "tag", Hex(0xFFFFFF, 0.95f)).type = Image::Type::Sliced;
  UiImage(*tag, "Coin", {0.5f, 0.5f}, {-50, 8}, {56, 56}, "coin");
  UiText(*tag, "Price", {0.5f, 0.5f}, {26, 8}, {110, 60}, price, 40, Hex(0x4A4F63));
  auto& ring = UiImage(*tag, "Progress", {0.5f, 0.5f}, {0, -90}, {70, 70}, "ring", Hex(0x59D27A));
  ring.type = Image::Type::Filled;
  ring.SetFillAmount(progress);
  // The tag is filled while still detached; after this move the pointer is empty and must not be
  // used.
  scene.AddRoot(std::move(tag));
}

inline void NeedBubble(Scene& scene, Vec3 at, const char* icon) {
  auto bubble = WorldCanvas("Need", at);
  UiImage(*bubble, "Bubble", {0.5f, 0.5f}, {0, 0}, {110, 110}, "bubble");
  UiImage(*bubble, "Icon", {0.5f, 0.5f}, {0, 8}, {70, 70}, icon);
  scene.AddRoot(std::move(bubble));
}

inline void Hud(Scene& scene, Vec2 reference) {
  auto& hud = scene.AddRoot(std::make_unique<SceneObject>("Canvas"));
  hud.AddComponent<RectTransform>();
  auto& scaler = hud.AddComponent<CanvasScaler>();
  scaler.referenceResolution = reference;
  scaler.matchWidthOrHeight = 0.f;
  hud.AddComponent<Canvas>();
  // Offsets count from these anchors with y upward, so elements hung from the top have negative y
  // and those at the bottom positive y.
  const Vec2 top{0.5f, 1.f}, topLeft{0.f, 1.f}, topRight{1.f, 1.f}, bottom{0.5f, 0.f};
  UiImage(hud, "GoldBg", top, {0, -70}, {300, 76}, "bar", Hex(0x2E3348, 0.55f));
  UiImage(hud, "Coin", top, {-118, -70}, {70, 70}, "coin");
  UiText(hud, "Gold", top, {20, -70}, {200, 70}, "12.5K", 44, Hex(0xFFFFFF));
  int i = 0;
  for (const char* icon : {"icon_task", "icon_calendar", "icon_warehouse"}) {
    // Buttons step down by 130, at -190, -320 and -450; being 104 high, they leave gaps of 26.
    UiImage(hud, std::string("Btn") + icon, topLeft, {70, -190 - 130.f * float(i)}, {104, 104}, "button");
    UiImage(hud, std::string("Icon") + icon, topLeft, {70, -186 - 130.f * float(i)}, {72, 72}, icon);
    ++i;
  }
  UiImage(hud, "Remind", topLeft, {108, -150}, {30, 30}, "dot");
  UiImage(hud, "AdBtn", topRight, {-80, -190}, {120, 104}, "button", Hex(0xFFE27A));
  UiImage(hud, "AdIcon", topRight, {-80, -180}, {64, 48}, "icon_ad");
  UiText(hud, "AdText", topRight, {-80, -225}, {120, 30}, "<color=#D24B4B>+500</color>", 24, Hex(0x4A4F63));
  UiImage(hud, "Settings", topRight, {-70, -70}, {80, 80}, "icon_settings");
  UiImage(hud, "JoystickBase", bottom, {0, 260}, {240, 240}, "joystick_base");
  // The knob is drawn as if pushed, 40 right and 20 up: about 45 from the base's centre, so with
  // its radius of 55 it stays inside the base's 120.
  UiImage(hud, "JoystickKnob", bottom, {40, 280}, {110, 110}, "joystick_knob");
  UiImage(hud, "Hand", bottom, {70, 190}, {90, 90}, "hand");
  auto& panel = UiImage(hud, "Tip", bottom, {0, 480}, {560, 90}, "panel", Hex(0xFFFFFF, 0.92f));
  panel.type = Image::Type::Sliced;
  // One line mixes Chinese, Latin and Arabic, the last written right to left, so a frame with the
  // interface includes all three scripts.
  UiText(hud, "TipText", bottom, {0, 480}, {520, 80}, "拖动摇杆移动 · Drag to move · اسحب للتحرك", 28, Hex(0x4A4F63));
}

/// Builds the busy shop as the active scene, with a main camera over it.
inline Scene& Build(Engine& engine, bool withInterface = true) {
  Scene& scene = engine.scenes.CreateScene("Busy");
  auto& camera = scene.AddRoot(std::make_unique<SceneObject>("Main Camera"));
  camera.SetTag("MainCamera");
  // Tilted 50 degrees down from a height of 15.5, the middle of the view meets the floor 15.5 /
  // tan 50, about 13, further on: at z 0.5, close to the keeper at z 1.
  camera.transform().SetPosition({0, 15.5f, -12.5f});
  camera.transform().SetEulerAngles({50, 0, 0});
  camera.AddComponent<Camera>().fieldOfView = 45;

  auto& shop = scene.AddRoot(std::make_unique<SceneObject>("Shop"));
  // 49 tiles of 3 by 3 cover x from -10.5 to 10.5 and z from -7.5 to 13.5. The colour test holds
  // for negative sums too: -5 % 2 is -1, which counts as true.
  for (int x = -3; x <= 3; ++x)
    for (int z = -2; z <= 4; ++z)
      Primitive(shop, "Tile", MeshRenderer::Shape::Plane, {float(x) * 3.f, 0, float(z) * 3.f}, {3, 1, 3},
                (x + z) % 2 ? Hex(0xF7EDE2) : Hex(0xF1E3D6), false);
  Primitive(shop, "WallBack", MeshRenderer::Shape::Box, {0, 1.2f, 13.5f}, {21, 2.4f, 0.4f}, Hex(0xC9C3EA), false);
  // The side walls, 18 long around z 4.5, run from -4.5 to the back wall at 13.5 and leave the
  // nearest 3 of floor open.
  Primitive(shop, "WallLeft", MeshRenderer::Shape::Box, {-10.5f, 1.2f, 4.5f}, {0.4f, 2.4f, 18}, Hex(0xB9D8F0), false);
  Primitive(shop, "WallRight", MeshRenderer::Shape::Box, {10.5f, 1.2f, 4.5f}, {0.4f, 2.4f, 18}, Hex(0xB9D8F0), false);
  const Color counters[] = {Hex(0x7FB6F0), Hex(0xF59DB5), Hex(0xFFD36E), Hex(0x8FD9A8), Hex(0xB9A3F0)};
  const Color products[] = {Hex(0x3C4660), Hex(0xD9DEE8), Hex(0x59627A), Hex(0x2F3445), Hex(0x20242F)};
  // Two rows of five, 3 apart: counter 7 has column 2 and stands at x 0, z 5. The column also
  // picks both colours, so the two arrays need five entries.
  for (int i = 0; i < 10; ++i)
    Counter(shop, "Counter" + std::to_string(i), {-6.f + 3.f * float(i % 5), 0, i < 5 ? 10.f : 5.f},
            counters[i % 5], products[i % 5]);
  Primitive(shop, "Plant", MeshRenderer::Shape::Cylinder, {-8.5f, 0.35f, 11.5f}, {0.7f, 0.7f, 0.7f}, Hex(0xE8A27C));
  Primitive(shop, "Leaves", MeshRenderer::Shape::Sphere, {-8.5f, 1.2f, 11.5f}, Vec3(1.2f), Hex(0x6CC48A));
  auto& people = scene.AddRoot(std::make_unique<SceneObject>("People"));
  Person(people, "Keeper", {0, 0, 1}, 20, Hex(0xFF8A65), true, true).SetTag("Player");
  const Color shirts[] = {Hex(0x64B5F6), Hex(0xBA68C8), Hex(0x4DB6AC), Hex(0xFFB74D), Hex(0xE57373)};
  // Two rows of eight, turned opposite ways: customer 9 has column 1 and stands at x -5, z 3.2.
  // Indices that divide by 3 are set moving, six in all.
  for (int i = 0; i < 16; ++i)
    Person(people, "Customer" + std::to_string(i), {-7.f + float(i % 8) * 2.f, 0, i < 8 ? 8.2f : 3.2f},
           i < 8 ? 180.f : 0.f, shirts[i % 5], i % 3 == 0, false);
  auto& money = scene.AddRoot(std::make_unique<SceneObject>("Money"));
  for (int i = 0; i < 24; ++i) {
    auto& pile = money.CreateChild("Money");
    // Six columns and four rows, 0.7 apart; i / 6 is a whole-number division, so pile 8 is in
    // column 2, row 1, at x -3.6, z -1.7.
    pile.transform().SetLocalPosition({-5.f + float(i % 6) * 0.7f, 0.1f, -1.f - float(i / 6) * 0.7f});
    auto& spin = pile.AddComponent<Animator>();
    spin.SetController(Controller(kMoneyController));
    // Start points from 0 to 3.91 keep the piles from turning in step.
    spin.Play("Money", -1, float(i) * 0.17f);
    Primitive(pile, "Notes", MeshRenderer::Shape::Box, {0, 0, 0}, {0.5f, 0.12f, 0.28f}, Hex(0x6DCB7A));
    // The band is 0.01 higher and deeper than the notes, so that their faces do not share a plane
    // and flicker.
    Primitive(pile, "Band", MeshRenderer::Shape::Box, {0, 0, 0}, {0.1f, 0.13f, 0.29f}, Hex(0xF5F0D0));
  }
  if (withInterface) {
    PriceTag(scene, {3, 1.2f, 0}, "150", 0.35f);
    PriceTag(scene, {-3, 1.2f, 0}, "1.2K", 1.f);
    const char* icons[] = {"icon_phone", "icon_ipad", "icon_laptop", "icon_monitor", "icon_tv"};
    // Same x and z as the first eight customers, so a bubble hangs over each of them. The icons
    // start over after five.
    for (int i = 0; i < 8; ++i) NeedBubble(scene, {-7.f + float(i) * 2.f, 2.5f, 8.2f}, icons[i % 5]);
    Hud(scene, {1080, 1920});
  }
  return scene;
}

}  // namespace busy_scene
