/*
 * Drives the interface layer of a headless-style engine from code: tests build small object trees,
 * queue pointer events or change layout inputs, then run a frame or a layout pass and compare what
 * comes out. Recorder components append "Object.Event" strings to one shared log, so routing tests
 * check both who received an event and in which order. The fixture owns the engine, a live scene
 * and that log; the scroll and camera fixtures derive from it. Queued input has no effect until a
 * frame runs, so a test must call Frame, directly or through a helper, before it reads the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

using namespace platform;

namespace {

// Points at the log of the running test and does not own it. It is null between tests, and a test
// that does not use the fixture has to set and clear it itself.
std::vector<std::string>* gEvents = nullptr;

// Does nothing while no log is set, so a component that outlives the test's log can still be
// called. The object's name goes into the entry, so objects recorded in one test need distinct
// names to be told apart.
void Note(const Component& c, const char* what) {
  if (gEvents) gEvents->push_back(c.gameObject().name() + "." + what);
}

/// Records the presses it receives as "Object.Event", like a button.
class PressRecorder : public ComponentOf<PressRecorder>,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Note(*this, "Down"); }
  void OnPointerUp(const PointerEventData&) override { Note(*this, "Up"); }
  void OnPointerClick(const PointerEventData&) override { Note(*this, "Click"); }
};

/// Records every pointer event it receives, drags included, like the joystick; keeps the last event's data.
class PointerRecorder : public ComponentOf<PointerRecorder>,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IDragHandler {
 public:
  void OnPointerDown(const PointerEventData& d) override { Keep("Down", d); }
  void OnPointerUp(const PointerEventData& d) override { Keep("Up", d); }
  void OnPointerClick(const PointerEventData& d) override { Keep("Click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Keep("BeginDrag", d); }
  void OnDrag(const PointerEventData& d) override { Keep("Drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Keep("EndDrag", d); }
  PointerEventData last;

 private:
  // Stores the data before noting the event, so after a frame `last` belongs to the final entry
  // this object logged. After a completed drag that is EndDrag, after a plain press it is Click.
  void Keep(const char* what, const PointerEventData& d) {
    last = d;
    Note(*this, what);
  }
};

/// Lists its handler interface before its component base, so that the handler lies before the component in it.
class ClickFirst : public IPointerClickHandler, public ComponentOf<ClickFirst> {
 public:
  // The cast from component to handler has to shift the pointer here, since the two bases start at
  // different addresses. Code that used the component's address as the handler's would call
  // through the wrong base.
  void OnPointerClick(const PointerEventData&) override { Note(*this, "Click"); }
};

/// Takes only drags, like a scroll view.
class DragRecorder : public ComponentOf<DragRecorder>, public IDragHandler {
 public:
  // With no down, up or click handler on this component, a press inside its object stays with a
  // child that handles one, while the drag comes here. The tests use that to split one gesture
  // between two objects.
  void OnBeginDrag(const PointerEventData&) override { Note(*this, "BeginDrag"); }
  void OnDrag(const PointerEventData&) override { Note(*this, "Drag"); }
  void OnEndDrag(const PointerEventData&) override { Note(*this, "EndDrag"); }
};

/// A content-bound click target.
class ClickCounter : public ComponentOf<ClickCounter> {
 public:
  void Count() { ++count; }
  // Takes its amount from the "argument" of a content call, whereas Count must be bound without
  // one. Adding 10 here and 1 in Count lets one total show that both calls ran.
  void Add(int amount) { count += amount; }
  int count = 0;
};

/// Notes its object's world position when first enabled, as the joystick reads its home position.
class PositionProbe : public ComponentOf<PositionProbe> {
 public:
  void OnEnable() override { seen = transform().position(); }
  // Starts at -1 on all axes, a value no test expects, so a probe whose OnEnable did not run fails
  // the comparison instead of passing by chance.
  Vec3 seen{-1.f};
};

// Turns string literals into the type of the log, so the two compare element by element with
// EXPECT_EQ. The call's parentheses also shield the commas in the braces, which would otherwise
// split the macro's arguments.
std::vector<std::string> Events(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// Checks the axes one by one, so a failure names the axis that is off. The default tolerance of
// 0.001 absorbs float rounding from rotations, scales and projections.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// A live scene on the engine's 540×960 screen with helpers to build interface trees in code.
class UiTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the log exists before gEvents points at it. The
  // registrations go to process-wide registries and are repeated for each fixture test; content
  // JSON can name the two components and the two click methods only once they are in place.
  UiTest() {
    gEvents = &events;
    ComponentRegistry::Global().Register<ClickCounter>("ClickCounter");
    ComponentRegistry::Global().Register<PositionProbe>("PositionProbe");
    EventMethods::Global().Register("Count", &ClickCounter::Count).Register("Add", &ClickCounter::Add);
  }
  // Runs before the members are destroyed, so gEvents is already null when the engine and its
  // scene go, and anything noted during that teardown is dropped.
  ~UiTest() override { gEvents = nullptr; }

  /// A root screen-space canvas (scale 1 without a scaler: canvas units are pixels).
  SceneObject& AddCanvas(const std::string& name, int sortingOrder = 0) {
    // The object gets its components before it enters the live scene, so it wakes as a complete
    // canvas with its sorting order set. The scene then owns it, and the returned reference lasts
    // as long as the object does.
    auto object = std::make_unique<SceneObject>(name);
    object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>().sortingOrder = sortingOrder;
    return scene.AddRoot(std::move(object));
  }

  /// A centre-anchored element with an image, at `position` (canvas units from the parent's centre).
  SceneObject& AddElement(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size = {100.f, 100.f}) {
    // Unlike a canvas, the child is made directly under its parent, so it may already be live
    // while its components are added. Later children lie on top of earlier ones, which makes the
    // order of calls matter to routing tests.
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    o.AddComponent<Image>();
    return o;
  }

  // Only queues the event; routing happens in the next engine.Frame. Events queued before one
  // frame are handled there in order, and `id` tells fingers apart.
  void Pointer(PointerEvent::Kind kind, Vec2 screen, int id = 0) {
    engine.input.QueuePointer(PointerEvent{kind, screen, id});
  }
  /// Queues the events and runs one frame, which routes them.
  void Tap(Vec2 screen) {
    // Both events lie at the same point and are routed in a single frame, so a handler under it
    // sees Down, Up and Click without a drag in between.
    Pointer(PointerEvent::Kind::Down, screen);
    Pointer(PointerEvent::Kind::Up, screen);
    engine.Frame(1.f / 60.f);
  }

  // Returns the first root and discards any others, so `json` must hold at least one. The tree is
  // not in the scene yet: a test either passes it to AddRoot or works on it detached. The name
  // "test.json" reappears at the start of content error messages.
  std::unique_ptr<SceneObject> Build(const std::string& json) {
    auto roots = engine.content.BuildObjects(nlohmann::json::parse(json), "test.json");
    return std::move(roots.front());
  }

  // Declared before the engine and therefore destroyed after it. The scene and interface system
  // below are references obtained from the engine, so they have to stay declared after it.
  std::vector<std::string> events;
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Ui");
  UiSystem& ui = engine.System<UiSystem>();
  // The middle of the 540×960 screen, where an unscaled canvas has its origin: an element at
  // canvas position (200, 0) is centred at pixel (470, 480).
  const Vec2 centre{270.f, 480.f};
};

// --- Pointer routing -------------------------------------------------------------------------------------------

TEST_F(UiTest, PointerGoesToTheTopmostElement) {
  // Both elements cover the same square, so only their sibling order decides. Front is created
  // last and takes the whole press; Back must log nothing.
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "Back", {0, 0}).AddComponent<PointerRecorder>();
  AddElement(canvas, "Front", {0, 0}).AddComponent<PointerRecorder>();
  Tap(centre);
  EXPECT_EQ(events, Events({"Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(UiTest, HigherSortingOrderCanvasTakesThePointerWhateverItsSceneOrder) {
  // Over comes first in the scene yet wins at the centre, because its order 1 beats Under's 0. The
  // elements 200 to the right span x from 420 to 520, clear of the central ones at 220 to 320, so
  // the second tap compares just Over and Later.
  SceneObject& over = AddCanvas("Over", 1);
  AddElement(over, "OverButton", {0, 0}).AddComponent<PointerRecorder>();
  AddElement(over, "OverRight", {200, 0}).AddComponent<PointerRecorder>();
  SceneObject& under = AddCanvas("Under", 0);
  AddElement(under, "UnderButton", {0, 0}).AddComponent<PointerRecorder>();
  SceneObject& later = AddCanvas("Later", 1);
  AddElement(later, "LaterButton", {200, 0}).AddComponent<PointerRecorder>();
  Tap(centre);
  Tap(centre + Vec2(200, 0));  // equal sorting order: the canvas later in the scene is on top
  EXPECT_EQ(events, Events({"OverButton.Down", "OverButton.Up", "OverButton.Click", "LaterButton.Down",
                            "LaterButton.Up", "LaterButton.Click"}));
}

// Lays a small element on a higher canvas over a large one on a lower canvas, applies one change,
// and sees which of the two gets the Down. Transparency is the odd case: an alpha of 0 still takes
// the press, while raycastTarget off lets it through.
TEST(UiRouting, ElementsThatTakeNoPointerEventsLetItThrough) {
  struct Case {
    const char* name;
    // Runs once both canvases are in the scene and before the press is queued. It gets the front
    // element and reaches the holder through parent() and the canvas through parent()->parent(),
    // so the nesting below must keep that depth.
    std::function<void(SceneObject& front)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing changed", [](SceneObject&) {}, "Front.Down"},
      {"fully transparent", [](SceneObject& f) { f.GetComponent<Image>()->color.w = 0.f; }, "Front.Down"},
      {"raycastTarget off", [](SceneObject& f) { f.GetComponent<Image>()->raycastTarget = false; }, "Back.Down"},
      {"inactive object", [](SceneObject& f) { f.SetActive(false); }, "Back.Down"},
      {"inactive parent", [](SceneObject& f) { f.parent()->SetActive(false); }, "Back.Down"},
      {"graphic disabled", [](SceneObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back.Down"},
      {"outside its parent's mask",
       [](SceneObject& f) {
         f.parent()->AddComponent<RectMask2D>();
         // The mask then reaches 25 to each side of the centre, while the press comes 40 to the
         // right. Front's own rectangle still contains the point; the clipping alone makes it
         // miss.
         f.parent()->GetComponent<RectTransform>()->sizeDelta = {50, 50};
       },
       "Back.Down"},
      {"canvas disabled", [](SceneObject& f) { f.parent()->parent()->GetComponent<Canvas>()->SetEnabled(false); },
       "Back.Down"},
  };
  // No fixture here, so the log is set by hand. It is declared before the engine, which makes it
  // outlive the engine, and gEvents is cleared at the end because the vector is local.
  std::vector<std::string> events;
  gEvents = &events;
  Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Scene& scene = engine.scenes.CreateScene(c.name);  // a fresh world per case
    auto backCanvas = std::make_unique<SceneObject>("BackCanvas");
    backCanvas->AddComponent<RectTransform>();
    backCanvas->AddComponent<Canvas>();
    SceneObject& back = backCanvas->CreateChild("Back");
    // Reaches 300 from the centre, far past the press point, so whatever Front lets through lands
    // here and gives "Back.Down" rather than an empty log.
    back.AddComponent<RectTransform>().sizeDelta = {600, 600};
    back.AddComponent<Image>();
    back.AddComponent<PressRecorder>();
    scene.AddRoot(std::move(backCanvas));
    auto frontCanvas = std::make_unique<SceneObject>("FrontCanvas");
    frontCanvas->AddComponent<RectTransform>();
    frontCanvas->AddComponent<Canvas>().sortingOrder = 1;
    // Has a rectangle but no graphic, so it takes no press itself. It gives the cases a parent to
    // hide or mask without touching the canvas.
    SceneObject& holder = frontCanvas->CreateChild("Holder");
    holder.AddComponent<RectTransform>().sizeDelta = {300, 300};
    SceneObject& front = holder.CreateChild("Front");
    front.AddComponent<RectTransform>();
    front.AddComponent<Image>();
    front.AddComponent<PressRecorder>();
    scene.AddRoot(std::move(frontCanvas));
    c.change(front);
    // Forty pixels right of the centre: inside Front as built, outside the 50-wide mask, and
    // inside Back. Just the Down is sent, so each case expects a single entry.
    engine.input.QueuePointer({PointerEvent::Kind::Down, {270 + 40, 480}, 0});
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(events, std::vector<std::string>{c.expected});
  }
  gEvents = nullptr;
}

/// A change made after the pointer last hit the front element, and who takes the next press.
struct HitChange {
  // Also becomes the test's name in the suite, so it must be unique and made of letters, digits
  // and underscores.
  const char* name;
  // Gets the engine as well, because some changes need to run a frame or search the active scene
  // before the next press.
  std::function<void(SceneObject& front, Engine& engine)> change;
  const char* expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name in
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const HitChange& c, std::ostream* os) { *os << c.name; }

// Keeps the default position, so targets of different sizes share their parent's centre and
// overlap there. It records presses but takes no drags.
SceneObject& AddPressTarget(SceneObject& parent, const std::string& name, Vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.AddComponent<RectTransform>().sizeDelta = size;
  o.AddComponent<Image>();
  o.AddComponent<PressRecorder>();
  return o;
}

/// Destroys the front element and, a frame later, puts a "Replacement" of `size` in its holder.
decltype(HitChange::change) ReplacedBy(Vec2 size) {
  // Captures the size by value, as the lambda runs long after ReplacedBy has returned. The holder
  // is fetched before Destroy, since the front element must not be used once the frame has run;
  // the replacement goes under the same parent.
  return [size](SceneObject& f, Engine& engine) {
    SceneObject& holder = *f.parent();
    f.Destroy();
    engine.Frame(1.f / 60.f);
    AddPressTarget(holder, "Replacement", size);
  };
}

class HitAfterAChange : public UiTest, public ::testing::WithParamInterface<HitChange> {};

// Taps Front once before the change, so anything that routing keeps from an earlier press would be
// out of date at the second one. The assertion after the first tap proves that the change starts
// from a real hit.
TEST_P(HitAfterAChange, TheNextPressSeesIt) {
  SceneObject& backCanvas = AddCanvas("BackCanvas");
  AddPressTarget(backCanvas, "Back", {600, 600});
  SceneObject& frontCanvas = AddCanvas("FrontCanvas", 1);
  SceneObject& holder = frontCanvas.CreateChild("Holder");
  holder.AddComponent<RectTransform>().sizeDelta = {300, 300};
  SceneObject& front = AddPressTarget(holder, "Front", {100, 100});
  // Off centre by 40 on purpose: a 100-wide target reaches 50 and is hit, while one shrunk to 20
  // reaches 10 and a 50-wide mask reaches 25, so both of those miss.
  const Vec2 point = centre + Vec2(40, 0);
  Tap(point);
  ASSERT_EQ(events, Events({"Front.Down", "Front.Up", "Front.Click"}));
  // Drops the entries of the first tap, so that the first entry left belongs to the press made
  // after the change.
  events.clear();
  GetParam().change(front, engine);
  Pointer(PointerEvent::Kind::Down, point);
  engine.Frame(1.f / 60.f);
  // Stops the test here on an empty log, since front() on an empty vector is undefined. Only the
  // first entry is compared, because the Down is what shows who was hit.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), std::string(GetParam().expected) + ".Down");
}

// Expected names follow from the press 40 right of the centre and from Back lying underneath.
// Moving Front by 200 puts its left edge at 150, past the point. Moved onto the other canvas,
// Front is the later sibling of Back and still wins. The lambda at the end names the tests after
// their cases.
INSTANTIATE_TEST_SUITE_P(
    UiRouting, HitAfterAChange,
    ::testing::Values(
        HitChange{"NothingChanged", [](SceneObject&, Engine&) {}, "Front"},
        HitChange{"Hidden", [](SceneObject& f, Engine&) { f.SetActive(false); }, "Back"},
        HitChange{"DestroyedThisFrame", [](SceneObject& f, Engine&) { f.Destroy(); }, "Back"},
        HitChange{"ReplacedByANewElement", ReplacedBy({100, 100}), "Replacement"},
        HitChange{"ReplacedByASmallerOne", ReplacedBy({20, 20}), "Back"},
        HitChange{"MovedByItsTransform",
                  [](SceneObject& f, Engine&) { f.transform().SetLocalPosition({200, 0, 0}); }, "Back"},
        HitChange{"ItsParentMoved",
                  [](SceneObject& f, Engine&) { f.parent()->transform().SetLocalPosition({0, 200, 0}); }, "Back"},
        HitChange{"Shrunk", [](SceneObject& f, Engine&) { f.GetComponent<RectTransform>()->sizeDelta = {20, 20}; },
                  "Back"},
        HitChange{"GraphicDisabled", [](SceneObject& f, Engine&) { f.GetComponent<Image>()->SetEnabled(false); },
                  "Back"},
        HitChange{"RaycastTargetOff", [](SceneObject& f, Engine&) { f.GetComponent<Image>()->raycastTarget = false; },
                  "Back"},
        HitChange{"MaskedByItsParent",
                  [](SceneObject& f, Engine&) {
                    f.parent()->AddComponent<RectMask2D>();
                    // Set on the parent, so Front's own rectangle, graphic and transform stay as
                    // they were at the first hit; only an ancestor differs.
                    f.parent()->GetComponent<RectTransform>()->sizeDelta = {50, 50};
                  },
                  "Back"},
        HitChange{"ItsCanvasSortedBelow",
                  [](SceneObject& f, Engine&) { f.parent()->parent()->GetComponent<Canvas>()->sortingOrder = -1; },
                  "Back"},
        HitChange{"MovedOntoTheOtherCanvas",
                  [](SceneObject& f, Engine& engine) { f.SetParent(engine.scenes.activeScene()->Find("BackCanvas"), false); },
                  "Front"},
        HitChange{"ElsewhereInTheScene",
                  [](SceneObject&, Engine& engine) {
                    // An object without a rectangle or graphic alters the scene but covers
                    // nothing, so the press must still reach Front.
                    engine.scenes.activeScene()->AddRoot(std::make_unique<SceneObject>("Unrelated"));
                  },
                  "Front"}),
    [](const ::testing::TestParamInfo<HitChange>& info) { return std::string(info.param.name); });

TEST_F(UiTest, ACanvasMovedLaterInTheSceneComesOnTop) {
  SceneObject& holder = scene.AddRoot(std::make_unique<SceneObject>("Holder"));
  SceneObject& first = AddCanvas("First");
  // First now lies under the scene's first root and so comes before Second in scene order. With
  // equal sorting orders that leaves Second on top for the first tap, until detaching First turns
  // it into the last root.
  first.SetParent(&holder, false);
  AddElement(first, "FirstButton", {0, 0}).AddComponent<PointerRecorder>();
  SceneObject& second = AddCanvas("Second");
  AddElement(second, "SecondButton", {0, 0}).AddComponent<PointerRecorder>();
  Tap(centre);
  first.SetParent(nullptr, false);  // now the last root of the scene
  Tap(centre);
  EXPECT_EQ(events, Events({"SecondButton.Down", "SecondButton.Up", "SecondButton.Click", "FirstButton.Down",
                            "FirstButton.Up", "FirstButton.Click"}));
}

TEST_F(UiTest, HandlersAreFoundWhereverTheirInterfaceLiesInTheComponent) {
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "Recorder", {-150, 0}).AddComponent<PointerRecorder>();
  // Handles clicks and nothing else, so a full tap leaves one entry. A press therefore needs no
  // down handler on the object for its click to arrive.
  AddElement(canvas, "ClickFirst", {150, 0}).AddComponent<ClickFirst>();
  for (int round = 0; round < 2; ++round) {  // the second round finds them the way the first remembered
    Tap(centre + Vec2(-150, 0));
    Tap(centre + Vec2(150, 0));
  }
  EXPECT_EQ(events, Events({"Recorder.Down", "Recorder.Up", "Recorder.Click", "ClickFirst.Click", "Recorder.Down",
                            "Recorder.Up", "Recorder.Click", "ClickFirst.Click"}));
}

// Label is hit but has no handler, and Group's handler is disabled, so the search passes both and
// ends at Panel. The event data keeps the two roles apart: hitObject is what lies under the
// pointer, pressed is the object that took the press.
TEST_F(UiTest, EventsBubbleToTheFirstAncestorThatHandlesThem) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& panel = AddElement(canvas, "Panel", {0, 0}, {300, 300});
  panel.AddComponent<PointerRecorder>();
  SceneObject& group = panel.CreateChild("Group");
  group.AddComponent<RectTransform>();
  auto& disabledHandler = group.AddComponent<PointerRecorder>();
  disabledHandler.SetEnabled(false);
  SceneObject& label = AddElement(group, "Label", {0, 0});
  Tap(centre);
  EXPECT_EQ(events, Events({"Panel.Down", "Panel.Up", "Panel.Click"}));
  const PointerEventData& d = panel.GetComponent<PointerRecorder>()->last;
  EXPECT_EQ(d.hitObject, &label);
  EXPECT_EQ(d.pressed, &panel);
  EXPECT_EQ(d.position, centre);
}

// The first move of 150 passes the drag threshold and yields BeginDrag and Drag together; the
// second yields another Drag. Up comes before EndDrag, and there is no Click. Other logs nothing,
// although the pointer ends over it.
TEST_F(UiTest, DragAndUpGoToThePressedElementWhereverThePointerIs) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& knob = AddElement(canvas, "Knob", {0, 0});
  knob.AddComponent<PointerRecorder>();
  AddElement(canvas, "Other", {0, 300}).AddComponent<PointerRecorder>();
  Pointer(PointerEvent::Kind::Down, centre);
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(0, 150));
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(0, 300));  // over "Other" now
  Pointer(PointerEvent::Kind::Up, centre + Vec2(0, 300));
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"Knob.Down", "Knob.BeginDrag", "Knob.Drag", "Knob.Drag", "Knob.Up", "Knob.EndDrag"}));
  const PointerEventData& d = knob.GetComponent<PointerRecorder>()->last;
  // The Up comes at the point of the last drag, so there is no movement left to report.
  // pressPosition still holds the place of the Down, and hitObject follows the pointer to Other.
  EXPECT_EQ(d.delta, Vec2(0, 0));
  EXPECT_EQ(d.pressPosition, centre);
  EXPECT_EQ(d.hitObject->name(), "Other");
}

// Up goes back to A, which was pressed, although the pointer is over B by then. B did not get the
// Down, so it gets neither the Up nor a click.
TEST_F(UiTest, ClickNeedsTheUpOverThePressedElement) {
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "A", {0, 0}).AddComponent<PointerRecorder>();
  AddElement(canvas, "B", {200, 0}).AddComponent<PointerRecorder>();
  Pointer(PointerEvent::Kind::Down, centre);
  Pointer(PointerEvent::Kind::Up, centre + Vec2(200, 0));
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"A.Down", "A.Up"}));
}

TEST_F(UiTest, SmallMovesBelowTheDragThresholdStillClick) {
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "A", {0, 0}).AddComponent<PointerRecorder>();
  Pointer(PointerEvent::Kind::Down, centre);
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(3, 4));  // 5 px: below the 10 px threshold
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(3, 4));  // no movement: dropped
  // Lies 10 px from the press and 5 px from the last move, still over A. An Up does not start a
  // drag, so the press ends as a click.
  Pointer(PointerEvent::Kind::Up, centre + Vec2(6, 8));
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"A.Down", "A.Up", "A.Click"}));
}

// Row takes the press, and the 40 px move finds its drag handler on List. Row is then released at
// once, between BeginDrag and the first Drag, so it does not stay pressed while the list moves.
// The later Up ends the drag alone: Row gets no Click, though the pointer is back over it.
TEST_F(UiTest, ADragOnAnAncestorTakesThePressAwayFromItsButton) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& list = AddElement(canvas, "List", {0, 0}, {400, 400});
  list.AddComponent<DragRecorder>();
  AddElement(list, "Row", {0, 0}).AddComponent<PressRecorder>();
  Pointer(PointerEvent::Kind::Down, centre);
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(0, 40));
  Pointer(PointerEvent::Kind::Up, centre);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"Row.Down", "List.BeginDrag", "Row.Up", "List.Drag", "List.EndDrag"}));
}

// The two presses overlap in time, and each release must find its own element through the
// pointer's id. With shared state, the second Down would have released Left before its Up arrived.
TEST_F(UiTest, PointersAreRoutedEachOnItsOwn) {
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "Left", {-150, 0}).AddComponent<PointerRecorder>();
  AddElement(canvas, "Right", {150, 0}).AddComponent<PointerRecorder>();
  Pointer(PointerEvent::Kind::Down, centre - Vec2(150, 0), 1);
  Pointer(PointerEvent::Kind::Down, centre + Vec2(150, 0), 2);
  Pointer(PointerEvent::Kind::Up, centre - Vec2(150, 0), 1);
  Pointer(PointerEvent::Kind::Up, centre + Vec2(150, 0), 2);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"Left.Down", "Right.Down", "Left.Up", "Left.Click", "Right.Up", "Right.Click"}));
}

// The 20 px move starts a drag, so the second Down has to close both the press and the drag before
// it opens a new press. The forced release gives Up and EndDrag but no Click, even though the
// pointer is over A; the following Up clicks normally.
TEST_F(UiTest, ASecondDownOfAPointerReleasesTheFirstWithoutAClick) {
  SceneObject& canvas = AddCanvas("Canvas");
  AddElement(canvas, "A", {0, 0}).AddComponent<PointerRecorder>();
  Pointer(PointerEvent::Kind::Down, centre);
  Pointer(PointerEvent::Kind::Drag, centre + Vec2(0, 20));
  Pointer(PointerEvent::Kind::Down, centre);  // the up was lost
  Pointer(PointerEvent::Kind::Up, centre);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, Events({"A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag", "A.Down", "A.Up", "A.Click"}));
}

TEST_F(UiTest, AHandlerThatThrowsIsLoggedAndRoutingGoesOn) {
  SceneObject& canvas = AddCanvas("Canvas");
  auto& button = AddElement(canvas, "Button", {0, 0}).AddComponent<Button>();
  // The exception leaves the listener during the first tap's frame. It must not escape
  // engine.Frame, and its message must reach the log unchanged as a single line.
  button.onClick.AddListener([] { throw ContentError("找不到对应商品柜台"); });
  AddElement(canvas, "Other", {200, 0}).AddComponent<PointerRecorder>();
  std::vector<std::string> logged;
  const int listener = Log::AddListener([&](std::string_view line) { logged.emplace_back(line); });
  Tap(centre);
  Tap(centre + Vec2(200, 0));
  // The log listener holds a reference to a local vector, so it has to be removed before the test
  // returns.
  Log::RemoveListener(listener);
  EXPECT_EQ(logged, std::vector<std::string>{"找不到对应商品柜台"});
  EXPECT_EQ(events, Events({"Other.Down", "Other.Up", "Other.Click"}));
}

// --- Buttons and their listeners ------------------------------------------------------------------------------

constexpr const char* kButtonScene = R"([{"name":"Root","children":[
    {"name":"Counter","components":[{"type":"ClickCounter"}]},
    {"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],"children":[
      {"name":"Button","components":[
        {"type":"RectTransform","sizeDelta":[200,80]},
        {"type":"Image"},
        {"type":"Button","onClick":[
          {"target":"/Root/Counter","component":"ClickCounter","method":"Count"},
          {"target":"/Root/Counter","component":"ClickCounter","method":"Add","argument":10}]}]}]}]}])";

// The two content calls add 1 and 10, so one click is worth 11. The second click brings the count
// to 22, which shows that the content calls outlived RemoveAllListeners, while codeCalls stays at
// 1.
TEST_F(UiTest, ContentListenersSurviveRemoveAllListenersWhileCodeListenersGo) {
  SceneObject& root = scene.AddRoot(Build(kButtonScene));
  auto& button = *root.Find("Canvas/Button")->GetComponent<Button>();
  auto& counter = *root.Find("Counter")->GetComponent<ClickCounter>();
  int codeCalls = 0;
  button.onClick.AddListener([&] { ++codeCalls; });
  Tap(centre);
  EXPECT_EQ(counter.count, 11);
  EXPECT_EQ(codeCalls, 1);

  button.onClick.RemoveAllListeners();
  int replacement = 0;
  button.onClick.AddListener([&] { ++replacement; });  // ResetBtnClickListener
  Tap(centre);
  EXPECT_EQ(counter.count, 22);
  EXPECT_EQ(codeCalls, 1);
  EXPECT_EQ(replacement, 1);
}

// The id returned by AddListener is the handle for removal. Removing an id that no listener holds
// must leave the rest alone, so "b" is still called.
TEST_F(UiTest, RemoveListenerTakesOnlyThatListener) {
  UiEvent event;
  std::string calls;
  const auto a = event.AddListener([&] { calls += "a"; });
  event.AddListener([&] { calls += "b"; });
  event.RemoveListener(a);
  event.RemoveListener(999);
  event.Invoke();
  EXPECT_EQ(calls, "b");
}

// The disabled state reaches the image's tint, which is kept apart from its own colour. Turning
// the button back on is checked with no frame in between, so the tint must change within
// SetInteractable itself.
TEST_F(UiTest, AButtonThatIsNotInteractableNeverClicksAndShowsItsDisabledColour) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& object = AddElement(canvas, "Button", {0, 0});
  auto& button = object.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  button.SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(object.GetComponent<Image>()->tint, button.disabledColor);
  button.SetInteractable(true);
  EXPECT_EQ(object.GetComponent<Image>()->tint, button.normalColor);
  Tap(centre);
  EXPECT_EQ(clicks, 1);
}

// Neither tree enters the scene; the copy's event is invoked directly. Its content path
// "/Root/Counter" has to resolve inside the copy, so the copy counts 1 + 10 = 11 while the
// original stays at 0.
TEST_F(UiTest, ATemplateCopyCallsItsOwnTargetAndDropsCodeListeners) {
  std::unique_ptr<SceneObject> original = Build(kButtonScene);
  int codeCalls = 0;
  original->Find("Canvas/Button")->GetComponent<Button>()->onClick.AddListener([&] { ++codeCalls; });
  std::unique_ptr<SceneObject> copy = original->Clone();
  copy->Find("Canvas/Button")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(copy->Find("Counter")->GetComponent<ClickCounter>()->count, 11);
  EXPECT_EQ(original->Find("Counter")->GetComponent<ClickCounter>()->count, 0);
  EXPECT_EQ(codeCalls, 0);
}

TEST_F(UiTest, BrokenClickBindingsAreContentErrors) {
  struct Case {
    const char* call;
    // A fragment of the message, not all of it. The common prefix with file, object path, field
    // and call index is checked separately for each case.
    const char* expected;
  };
  const Case cases[] = {
      {R"({"target":"/Root/Counter","component":"ClickCounter","method":"Nope"})", "no event method \"Nope\""},
      {R"({"target":"/Root/Counter","component":"ClickCounter","method":"Add"})", "needs an \"argument\""},
      {R"({"target":"/Root/Counter","component":"ClickCounter","method":"Add","argument":"ten"})", "wrong type"},
      {R"({"target":"/Root/Counter","component":"ClickCounter","method":"Count","argument":1})", "takes no argument"},
      {R"({"target":"/Root/Counter","component":"Image","method":"Count"})", "has no Image"},
      {R"({"target":"/Root/Missing","component":"ClickCounter","method":"Count"})", "no object at \"/Root/Missing\""},
      {R"({"target":"/Root/Counter","method":"Count"})", "a call needs"},
  };
  for (const Case& c : cases) {
    // The broken call is the single entry of onClick, hence the index [0] in the expected prefix.
    // The button sits directly under Root, which gives the path /Root/Button.
    const std::string json = std::string(R"([{"name":"Root","children":[
        {"name":"Counter","components":[{"type":"ClickCounter"}]},
        {"name":"Button","components":[{"type":"Button","onClick":[)") + c.call + "]}]}]}]";
    try {
      Build(json);
      // Reached when building succeeds. An exception of any type other than ContentError is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "no error for " << c.call;
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("test.json: /Root/Button: Button.onClick: [0]: "), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

// --- Canvas scaler and canvas coordinates ---------------------------------------------------------------------

TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  // With a screen of 1080×2400 and a reference of 1080×1920 the ratios are 1 and 1.25; a match of
  // 0.4444 gives 1.25^0.4444 ≈ 1.1043. Where both ratios are equal, as in the second case, the
  // match does not matter. A zero reference side yields 1 instead of a division by zero.
  struct Case {
    Vec2 screen, reference;
    float match, expected;
  };
  // Unity: 2 ^ lerp(log2(w / rw), log2(h / rh), clamp01(match)).
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}, 0.f, 1.f},
      {{1080, 1920}, {540, 960}, 0.7f, 2.f},
      {{1440, 1920}, {1080, 1920}, 0.f, 4.f / 3.f},
      {{1440, 1920}, {1080, 1920}, 1.f, 1.f},
      {{1440, 1920}, {1080, 1920}, 0.5f, 1.1547005f},  // √(4/3)
      {{540, 960}, {1080, 1080}, 0.5f, 2.f / 3.f},     // √(0.5 · 8/9)
      {{1440, 1920}, {1080, 1920}, 1.5f, 1.f},         // the blend goes no further than the height
      {{1440, 1920}, {1080, 1920}, -1.f, 4.f / 3.f},
      {{1080, 2400}, {1080, 1920}, 0.4444444f, 1.1042594f},
      {{1080, 1920}, {0, 1920}, 0.5f, 1.f},  // a degenerate reference
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(c.screen, c.reference, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaler, TheScaleFactorFollowsEachOfItsInputs) {
  CanvasScaler scaler;
  scaler.referenceResolution = {1080, 1920};
  // Holds the scaler by reference, so each call compares against the settings of that moment. The
  // static function keeps no state, so a factor remembered from earlier inputs would show as a
  // difference.
  const auto expect = [&](Vec2 screen, const char* after) {
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(screen),
                    CanvasScaler::ScaleWithScreenSize(screen, scaler.referenceResolution, scaler.matchWidthOrHeight))
        << after;
  };
  expect({540, 960}, "first");
  expect({1080, 960}, "a wider screen");
  scaler.referenceResolution = {540, 960};
  expect({1080, 960}, "another reference");
  // At a full match only the height counts: 960 / 960 = 1. The width ratio would be 1080 / 540 =
  // 2, so the two ends of the blend are easy to tell apart.
  scaler.matchWidthOrHeight = 1.f;
  expect({1080, 960}, "matching the height");
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3.f;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 960}), 3.f);
  // The screen is the same as before the switch, so the constant 3 must not linger once the mode
  // goes back.
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  expect({1080, 960}, "back to the blend");
}

TEST_F(UiTest, AScreenCanvasMeasuresTheScreenInCanvasUnits) {
  SceneObject& canvas = AddCanvas("Canvas");
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 0.f;
  ui.LayoutAll();
  auto& c = *canvas.GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(c.scaleFactor(), 0.5f);
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->rect().size(), Vec2(1080, 1920));
  // From the screen's centre the point is (130, -280) pixels away, and dividing by the scale of
  // 0.5 gives (260, -560). Canvas coordinates have their origin in the middle, screen coordinates
  // at the bottom left.
  EXPECT_EQ(c.ScreenToCanvas({400, 200}), Vec2(260, -560));
  EXPECT_EQ(c.CanvasToScreen({260, -560}), Vec2(400, 200));
  ExpectNear(canvas.transform().position(), {270, 480, 0});
  ExpectNear(canvas.transform().localScale(), {0.5f, 0.5f, 0.5f});

  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.f;
  // Read without another layout pass, so the rectangle must follow the scaler at once: 540 / 2 =
  // 270 and 960 / 2 = 480.
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->rect().size(), Vec2(270, 480));
}

TEST_F(UiTest, AnElementAnchoredToACornerFollowsItWhenTheScreenChanges) {
  SceneObject& canvas = AddCanvas("Canvas");
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  SceneObject& badge = canvas.CreateChild("Badge");
  auto& rect = badge.AddComponent<RectTransform>();
  // With the pivot at the corner too, the element's position is its own top-right corner, so the
  // checks below need no term for its size.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
  rect.sizeDelta = {100, 50};
  rect.SetAnchoredPosition({-20, -20});
  engine.Frame(1.f / 60.f);
  ExpectNear(badge.transform().position(), {540 - 10, 960 - 10, 0});  // 20 canvas units = 10 pixels

  engine.screen = {1080, 2400};  // a tall phone
  // The reference now equals the screen, so the scale is 1 and the margin of 20 canvas units is 20
  // pixels. The anchored position itself must not change.
  scaler.referenceResolution = {1080, 2400};
  engine.Frame(1.f / 60.f);
  ExpectNear(badge.transform().position(), {1080 - 20, 2400 - 20, 0});
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-20, -20));
}

TEST_F(UiTest, AnElementHiddenWhileTheScreenChangesIsInPlaceWhenShown) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& panel = canvas.CreateChild("Panel");
  panel.AddComponent<RectTransform>();
  SceneObject& badge = panel.CreateChild("Badge");
  auto& rect = badge.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
  rect.sizeDelta = {100, 50};
  rect.SetAnchoredPosition({-20, -20});
  auto& stretch = *panel.GetComponent<RectTransform>();
  // Anchors at opposite corners with no size difference make the panel fill the canvas. The badge
  // in the panel's corner therefore depends on the screen size through its parent.
  stretch.anchorMin = {0, 0};
  stretch.anchorMax = {1, 1};
  stretch.sizeDelta = {0, 0};
  engine.Frame(1.f / 60.f);
  ExpectNear(badge.transform().position(), {540 - 20, 960 - 20, 0});

  panel.SetActive(false);
  engine.screen = {1080, 2400};
  engine.Frame(1.f / 60.f);
  panel.SetActive(true);  // shown between frames, before any layout pass
  // No frame runs between SetActive and this read, so the badge must already be in place without
  // one. Left as it was hidden, it would still report (520, 940).
  ExpectNear(badge.transform().position(), {1080 - 20, 2400 - 20, 0});
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-20, -20));
}

// --- Rectangle layout ---------------------------------------------------------------------------------------

TEST_F(UiTest, RectanglesFollowTheirAnchorsInTheParent) {
  struct Case {
    const char* name;
    // The anchors are fractions of the parent, and sizeDelta is added to the span between them.
    // For the stretched case that gives 400 - 20 by 200 - 20, so 380×180.
    Vec2 parentPivot, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Measured from the element's own pivot, so a pivot at the top right gives a rectangle that
    // starts at (-100, -50) for a size of 100×50.
    Rect expectedRect;
    // Measured from the parent's pivot. For the bottom bar the anchor lies 100 below the parent's
    // centre and the offset is 5 up, hence -95. With the parent's pivot at its corner, the
    // parent's centre becomes (200, 100).
    Vec2 expectedLocal;
  };
  // The parent is 400×200.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
      {"stretched with margins", {.5f, .5f}, {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0}, {-190, -90, 380, 180},
       {0, 0}},
      {"top-right corner", {.5f, .5f}, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {-100, -50, 100, 50},
       {190, 90}},
      {"bottom bar", {.5f, .5f}, {0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {0, 5}, {-200, 0, 400, 40}, {0, -95}},
      {"parent pivot at its corner", {0, 0}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}, {0, 0}, {0, 0, 10, 10},
       {200, 100}},
  };
  SceneObject& canvas = AddCanvas("Canvas");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = canvas.CreateChild(c.name);
    auto& parentRect = parent.AddComponent<RectTransform>();
    parentRect.sizeDelta = {400, 200};
    parentRect.pivot = c.parentPivot;
    auto& rect = parent.CreateChild("Child").AddComponent<RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.sizeDelta = c.sizeDelta;
    // Set after the anchors, pivot and size, and read back below without a layout pass, so the
    // setter has to place the transform itself.
    rect.SetAnchoredPosition(c.anchoredPosition);
    const Rect r = rect.rect();
    EXPECT_EQ(Vec4(r.x, r.y, r.width, r.height),
              Vec4(c.expectedRect.x, c.expectedRect.y, c.expectedRect.width, c.expectedRect.height));
    EXPECT_EQ(Vec2(rect.transform().localPosition()), c.expectedLocal);
    EXPECT_EQ(rect.anchoredPosition(), c.anchoredPosition);
  }
}

// The anchor is the panel's top-right corner. Growing from 400×200 to 600×300 moves it to (300,
// 150), so an offset of (-30, -30) ends at (270, 120).
TEST_F(UiTest, AnchoredPositionStaysWhenTheParentResizesAndFollowsTransformMoves) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& panel = canvas.CreateChild("Panel");
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.sizeDelta = {400, 200};
  auto& close = panel.CreateChild("Close").AddComponent<RectTransform>();
  close.anchorMin = close.anchorMax = {1, 1};
  close.SetAnchoredPosition({-30, -30});

  panelRect.SetSize({600, 300});
  ui.LayoutAll();
  EXPECT_EQ(Vec2(close.transform().localPosition()), Vec2(270, 120));
  EXPECT_EQ(close.anchoredPosition(), Vec2(-30, -30));

  close.transform().SetPosition(close.transform().position() + Vec3(5, 0, 0));  // as a tween would
  // Moving the transform directly is taken over into the anchored position: at scale 1, five
  // pixels right turn -30 into -25. A later layout then has the new offset to work from.
  EXPECT_EQ(close.anchoredPosition(), Vec2(-25, -30));
}

TEST_F(UiTest, ACanvasLaidOutBeforeIsLaidOutAgainWhenARectangleOrItsScaleChanges) {
  SceneObject& canvas = AddCanvas("Canvas");
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {540, 960};
  SceneObject& panel = canvas.CreateChild("Panel");
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.sizeDelta = {400, 200};
  auto& close = panel.CreateChild("Close").AddComponent<RectTransform>();
  close.anchorMin = close.anchorMax = {1, 1};
  close.SetAnchoredPosition({-30, -30});
  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);  // nothing changed: nothing moves
  // From the corner of a 400×200 panel at (200, 100), less 30 on both axes. The second frame must
  // leave this as it is.
  EXPECT_EQ(Vec2(close.transform().localPosition()), Vec2(170, 70));

  panelRect.sizeDelta = {600, 300};
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(Vec2(close.transform().localPosition()), Vec2(270, 120)) << "the parent grew";

  scaler.referenceResolution = {1080, 1920};  // the same screen, half the scale
  engine.Frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(canvas.transform().localScale().x, 0.5f);
  // The close element's canvas offset (270, 120) is unchanged and halves to (135, 60) pixels. Only
  // the scale differs, so a layout that looked at rectangles alone would miss this change.
  ExpectNear(close.transform().position(), {270 + 135, 480 + 60, 0});
}

TEST_F(UiTest, ASizeSetBackAfterOneCanvasWasLaidOutOnItsOwnIsLaidOutAgain) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& panel = AddElement(canvas, "Panel", {0, 0}, {400, 200});
  auto& panelRect = *panel.GetComponent<RectTransform>();
  auto& close = panel.CreateChild("Close").AddComponent<RectTransform>();
  close.anchorMin = close.anchorMax = {1, 1};
  close.SetAnchoredPosition({-30, -30});
  ui.LayoutAll();
  ui.LayoutAll();  // nothing changed
  panelRect.sizeDelta = {600, 300};
  // Lays out this canvas alone and moves the close element to the larger panel's corner. Anything
  // that only LayoutAll records still describes the 400×200 panel.
  ui.LayoutCanvas(*canvas.GetComponent<Canvas>());
  EXPECT_EQ(Vec2(close.transform().localPosition()), Vec2(270, 120));
  panelRect.sizeDelta = {400, 200};  // as it was at the last pass over all canvases
  // Against the last full pass the size looks unchanged, yet the close element still stands where
  // the larger panel put it. Skipping the canvas on that comparison would leave it at (270, 120).
  ui.LayoutAll();
  EXPECT_EQ(Vec2(close.transform().localPosition()), Vec2(170, 70));
}

TEST_F(UiTest, ReparentingKeepsTheWorldPositionAndAnchorsAfresh) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& left = AddElement(canvas, "Left", {-100, 0}, {200, 200});
  SceneObject& right = AddElement(canvas, "Right", {100, 0}, {200, 200});
  SceneObject& coin = AddElement(left, "Coin", {0, 50}, {10, 10});
  // Passing true keeps the coin where it is on screen, at (170, 530). Right's centre is at (370,
  // 480), so the offset from the new parent becomes (-200, 50).
  coin.SetParent(&right, true);
  ui.LayoutAll();
  ExpectNear(coin.transform().position(), {270 - 100, 480 + 50, 0});
  EXPECT_EQ(coin.GetComponent<RectTransform>()->anchoredPosition(), Vec2(-200, 50));
}

TEST_F(UiTest, AnElementMovedIntoItsSiblingAfterALayoutFollowsItsNewParent) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& panel = AddElement(canvas, "Panel", {0, 0}, {400, 400});
  SceneObject& inner = AddElement(panel, "Inner", {-50, 0}, {200, 200});
  SceneObject& coin = AddElement(panel, "Coin", {0, 50}, {10, 10});
  auto& coinRect = *coin.GetComponent<RectTransform>();
  coinRect.anchorMin = coinRect.anchorMax = {1, 1};
  ui.LayoutAll();
  // Inner precedes Coin both before and after, so the list of rectangles alone does not reveal the
  // move; the parent has to be compared too.
  coin.SetParent(&inner, true);  // the same rectangles in the same order, one parent changed
  ui.LayoutAll();
  const Vec3 before = coin.transform().position();
  // Inner grows around its centre from 200 to 300, so its right edge moves by 50. The coin follows
  // it only if the layout uses Inner as its parent; Panel's own corner stays put.
  inner.GetComponent<RectTransform>()->sizeDelta = {300, 200};  // its top-right corner moves 50 to the right
  ui.LayoutAll();
  ExpectNear(coin.transform().position(), before + Vec3(50, 0, 0));
}

// The rotation and the size change in the same frame, three times over, and the size must not be
// lost behind the turn. The expected local position is half the new size, for example (110, 50) at
// a width of 220; it is measured in the canvas's own space, so the angle has no part in it.
TEST_F(UiTest, AWorldCanvasTurnedEveryFrameStillFollowsItsRectangles) {
  auto customer = std::make_unique<SceneObject>("Customer");
  SceneObject& bubble = customer->CreateChild("Canvas");
  bubble.AddComponent<RectTransform>().sizeDelta = {200, 100};
  bubble.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  auto& iconRect = bubble.CreateChild("Icon").AddComponent<RectTransform>();
  iconRect.anchorMin = iconRect.anchorMax = {1, 1};
  scene.AddRoot(std::move(customer));
  engine.Frame(1.f / 60.f);
  for (int frame = 1; frame <= 3; ++frame) {
    bubble.transform().SetLocalEulerAngles({0, 30.f * frame, 0});  // facing the camera
    bubble.GetComponent<RectTransform>()->sizeDelta = {200.f + 20.f * frame, 100};
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(Vec2(iconRect.transform().localPosition()), Vec2(100.f + 10.f * frame, 50)) << "frame " << frame;
  }
}

// Both screen ratios are 0.5, so the anchored (200, 300) from the bottom-left corner becomes (100,
// 150) pixels. Core sits at Gesture's centre and shares that point. No frame runs before the
// check, so the scale and positions have to be in place by the time OnEnable is called.
TEST_F(UiTest, ContentPositionsAreInPlaceWhenComponentsWake) {
  SceneObject& root = scene.AddRoot(Build(R"([{"name":"Canvas",
      "components":[{"type":"RectTransform"},{"type":"Canvas"},
                    {"type":"CanvasScaler","referenceResolution":[1080,1920]}],
      "children":[{"name":"Gesture",
        "components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"anchoredPosition":[200,300]}],
        "children":[{"name":"Core","components":[{"type":"RectTransform"},{"type":"PositionProbe"}]}]}]}])"));
  ExpectNear(root.Find("Gesture/Core")->GetComponent<PositionProbe>()->seen, {100, 150, 0});
}

TEST_F(UiTest, ARectangleWithoutAParentRectangleIsPlacedByItsTransform) {
  auto customer = std::make_unique<SceneObject>("Customer");
  customer->transform().SetLocalPosition({4, 0, 7});
  SceneObject& bubble = customer->CreateChild("Canvas");
  bubble.transform().SetLocalPosition({0, 2.5f, 0});
  bubble.AddComponent<RectTransform>().sizeDelta = {200, 100};
  bubble.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  SceneObject& icon = bubble.CreateChild("Icon");
  auto& iconRect = icon.AddComponent<RectTransform>();
  iconRect.anchorMin = iconRect.anchorMax = {1, 1};
  scene.AddRoot(std::move(customer));
  engine.Frame(1.f / 60.f);
  ExpectNear(bubble.transform().position(), {4, 2.5f, 7});
  // Without a parent rectangle there is no anchor to measure from, so the anchored position is
  // simply the local x and y. The icon does have one and goes to the corner of the 200×100 canvas.
  EXPECT_EQ(bubble.GetComponent<RectTransform>()->anchoredPosition(), Vec2(0, 2.5f));
  EXPECT_EQ(Vec2(icon.transform().localPosition()), Vec2(100, 50));  // at its anchor, the top-right corner
}

TEST_F(UiTest, WorldCornersAndScreenPointsOfARotatedScaledElement) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& element = AddElement(canvas, "Element", {0, 0}, {100, 50});
  element.transform().SetLocalEulerAngles({0, 0, 90});
  element.transform().SetLocalScale({2, 2, 2});
  auto& rect = *element.GetComponent<RectTransform>();
  const auto corners = rect.GetWorldCorners();
  // Bottom-left is (-50, -25), doubled to (-100, -50), and the quarter turn maps (x, y) to (-y,
  // x), giving (50, -100). Corner 2 is the opposite one, the top right.
  ExpectNear(corners[0], {270 + 50, 480 - 100, 0});  // bottom-left turned a quarter counter-clockwise
  ExpectNear(corners[2], {270 - 50, 480 + 100, 0});
  // Undoes the same steps: the offset (-20, 60) turns back to (60, 20) and halves to (30, 10). No
  // camera is passed, since world units on a screen canvas are pixels.
  const std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(rect, {270 - 20, 480 + 60}, nullptr);
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 30.f, 1e-3f);
  EXPECT_NEAR(local->y, 10.f, 1e-3f);
  // Turned back and halved, the offset (45, -95) becomes (-47.5, -22.5), just inside the 100×50
  // rectangle. The next point becomes (0, -30), below its edge at -25.
  EXPECT_TRUE(RectangleContainsScreenPoint(rect, {270 + 45, 480 - 95}, nullptr));
  EXPECT_FALSE(RectangleContainsScreenPoint(rect, {270 + 60, 480}, nullptr));
}

// --- Rich text ----------------------------------------------------------------------------------------------

TEST(RichText, SplitsTextIntoRunsOfOneColourAndSize) {
  const Color white{1, 1, 1, 1};
  const Color red{1, 0, 0, 1};
  const Color black{0, 0, 0, 1};
  const Color mark{0xF3 / 255.f, 0x57 / 255.f, 0x58 / 255.f, 1};
  struct Case {
    const char* text;
    std::vector<TextRun> expected;
  };
  // Neighbouring runs of equal colour and size merge, as in "xy". A tag counts only when its value
  // is valid and its closing tag comes in proper nesting; otherwise it stays in the text. In the
  // last case </color> closes the outer tag while <size=5> is still open, so both size tags remain
  // as literal characters.
  const Case cases[] = {
      {"plain", {{"plain", white, 14}}},
      {"", {}},
      {"a <color=#FF0000>b</color> c", {{"a ", white, 14}, {"b", red, 14}, {" c", white, 14}}},
      {"<color=red>x</color><color=#ff0000ff>y</color>", {{"xy", red, 14}}},
      {"<color=#00FF0080>x</color>", {{"x", {0, 1, 0, 128 / 255.f}, 14}}},
      {"<size=30>big</size>", {{"big", white, 30}}},
      {"Sell <color=#F35758><size=40>3</size></color>/5",
       {{"Sell ", white, 14}, {"3", mark, 40}, {"/5", white, 14}}},
      {"<color=#000000>n <size=20>m</size></color>", {{"n ", black, 14}, {"m", black, 20}}},
      {"<b>x</b>", {{"<b>x</b>", white, 14}}},
      {"<color=red>open", {{"<color=red>open", white, 14}}},
      {"stray</color>", {{"stray</color>", white, 14}}},
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>", white, 14}}},
      {"<size=0>x</size>", {{"<size=0>x</size>", white, 14}}},
      {"a < b <<color=red>c</color>", {{"a < b <", white, 14}, {"c", red, 14}}},
      {"<color=red><size=5>x</color></size>", {{"<size=5>x", red, 14}, {"</size>", white, 14}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, white, 14), c.expected) << c.text;
}

TEST(RichText, TagColoursFadeWithTheText) {
  const std::vector<TextRun> runs = ParseRichText("<color=#FF000080>x</color>", {1, 1, 1, 0.5f}, 10);
  ASSERT_EQ(runs.size(), 1u);
  // The tag's alpha is multiplied by the text's, not put in its place: hex 80 is 128 / 255, and
  // half of that is about 0.251.
  EXPECT_FLOAT_EQ(runs[0].color.w, 0.5f * 128 / 255.f);
}

TEST(RichText, PlainViewDropsOnlyTheTagsThatCount) {
  EXPECT_EQ(StripRichText("<color=red>a</color><size=3>b</size><i>c</i>"), "ab<i>c</i>");
  Text text;
  text.text = "<color=red>a</color>";
  EXPECT_EQ(text.plainText(), "a");
  // Switched after the plain view has been read once, so the result must not come from the earlier
  // reading. With rich text off, the tags are ordinary characters in both views.
  text.supportRichText = false;
  EXPECT_EQ(text.plainText(), "<color=red>a</color>");
  ASSERT_EQ(text.runs().size(), 1u);
  EXPECT_EQ(text.runs()[0].text, "<color=red>a</color>");
}

// --- Scroll views -------------------------------------------------------------------------------------------

class ScrollRectTest : public UiTest {
 protected:
  // The viewport spans y from 380 to 580 and the list is 600 high, which leaves 400 to scroll. The
  // list starts with its top at 580 and its bottom at -20, so the last row covers -20 to 80, well
  // below the viewport.
  ScrollRectTest() {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& view = AddElement(canvas, "View", {0, 0}, {200, 200});
    view.AddComponent<RectMask2D>();
    scroll = &view.AddComponent<ScrollRect>();
    SceneObject& list = view.CreateChild("List");
    content = &list.AddComponent<RectTransform>();
    // Anchoring the list's top edge to the viewport's top makes the vertical anchored position the
    // distance scrolled: 0 at the top, 400 at the bottom.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.f};
    content->sizeDelta = {200, 600};
    content->SetAnchoredPosition({0, 0});
    scroll->content.Reset(content);
    scroll->horizontal = false;
    lastRow = &AddElement(list, "LastRow", {0, -250}, {200, 100});  // the bottom of the list
    lastRow->AddComponent<PointerRecorder>();
    ui.LayoutAll();
  }
  /// The content follows the pointer from where the drag began, past the threshold: a start of 12 px up, then `by`.
  void DragBy(Vec2 from, Vec2 by) {
    // Twelve pixels exceed the 10 px threshold, so the drag starts here and the content's movement
    // is counted from this point. The total scroll is then exactly `by`, without the opening 12.
    const Vec2 begin = from + Vec2(0, 12);
    Pointer(PointerEvent::Kind::Down, from);
    Pointer(PointerEvent::Kind::Drag, begin);
    Pointer(PointerEvent::Kind::Drag, begin + by * 0.5f);
    Pointer(PointerEvent::Kind::Drag, begin + by);
    Pointer(PointerEvent::Kind::Up, begin + by);
    engine.Frame(1.f / 60.f);
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  SceneObject* lastRow = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsAndMovesTheContent) {
  EXPECT_EQ(scroll->normalizedPosition(), Vec2(0, 1));  // at the top; no room to scroll sideways
  scroll->SetNormalizedPosition({0, 0});
  // The viewport's top is 100 above its centre, and the list's pivot is its top edge. Fully
  // scrolled, it stands at 100 + 400 = 500; at 0.25 it has covered three quarters of the way, so
  // 100 + 300 = 400.
  EXPECT_EQ(Vec2(content->transform().localPosition()), Vec2(0, 500));
  scroll->SetNormalizedPosition({0, 0.25f});
  EXPECT_EQ(Vec2(content->transform().localPosition()), Vec2(0, 400));
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
}

TEST_F(ScrollRectTest, DraggingScrollsWithinTheContentAndRevealsHiddenRows) {
  Tap({270, 30});  // on the last row, which lies below the viewport: clipped, not hit
  EXPECT_TRUE(events.empty());
  DragBy(centre, {30, 150});  // up by 150, sideways ignored
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.f - 150.f / 400.f);
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, 0.f);
  // After the first drag 250 of the 400 are left, so a pull of 1000 must stop at the end instead
  // of carrying the content beyond it.
  DragBy(centre, {0, 1000});  // far past the end: held at the bottom
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.f);
  events.clear();
  // Scrolled by 400, the last row spans y from 380 to 480, and the tap at 430 hits its middle. The
  // row refused a press while it was clipped and takes one now that it is visible.
  Tap(centre + Vec2(0, -50));  // the last row is now the bottom half of the viewport
  EXPECT_EQ(events, Events({"LastRow.Down", "LastRow.Up", "LastRow.Click"}));
}

TEST_F(ScrollRectTest, NormalisedPositionTweensThroughTheScrollView) {
  // Runs from the starting value 1 to 0 in half a second, so 15 frames reach the midpoint. The 30
  // frames after that pass the end, and the value must rest at 0.
  Tweens::NormalizedPosition(*scroll, {0, 0}, 0.5f).SetEase(Ease::Linear);
  for (int i = 0; i < 15; ++i) engine.Frame(1.f / 60.f);  // 0.25 s
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
  for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-4f);
}

// --- Interface tweens -----------------------------------------------------------------------------------------

TEST_F(UiTest, FadesAndFillsTweenTheirGraphicAndDieWithIt) {
  SceneObject& canvas = AddCanvas("Canvas");
  SceneObject& backdrop = AddElement(canvas, "Backdrop", {0, 0});
  auto& image = *backdrop.GetComponent<Image>();
  // Starts from alpha 0, so after 0.15 of 0.3 s the fade stands at half its target, 0.15. The fill
  // heads for 2 over 0.5 s and reads 0.6 at the same moment; it meets its limit of 1 halfway
  // through.
  image.color = {0, 0, 0, 0};
  Tweens::Fade(image, 0.3f, 0.3f).SetEase(Ease::Linear);
  image.SetFillAmount(0.f);
  Tweens::FillAmount(image, 2.f, 0.5f).SetEase(Ease::Linear);  // beyond full: held at 1
  for (int i = 0; i < 9; ++i) engine.Frame(1.f / 60.f);        // 0.15 s
  EXPECT_NEAR(image.color.w, 0.15f, 1e-4f);
  EXPECT_NEAR(image.fillAmount(), 0.6f, 1e-4f);
  for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);
  EXPECT_NEAR(image.color.w, 0.3f, 1e-4f);
  EXPECT_EQ(image.fillAmount(), 1.f);

  SceneObject& label = canvas.CreateChild("Label");
  auto& text = label.AddComponent<Text>();
  // Lasts a full second, while just two frames follow. If the handle is inactive by then, it ended
  // with the label and not by running out.
  TweenHandle fade = Tweens::Fade(text, 0.f, 1.f);
  label.Destroy();
  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(fade.IsActive());
}

// --- Camera -------------------------------------------------------------------------------------------------

class CameraTest : public UiTest {
 protected:
  Camera& AddCamera(Vec3 position, Vec3 euler, const std::string& tag = "MainCamera") {
    // The tag and the pose are set before the object joins the scene. Moving the pointer into the
    // scene transfers ownership without moving the object, so the returned reference stays valid.
    auto object = std::make_unique<SceneObject>("Camera");
    object->SetTag(tag);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalEulerAngles(euler);
    Camera& camera = object->AddComponent<Camera>();
    scene.AddRoot(std::move(object));
    return camera;
  }
};

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
  Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
  // The angle is vertical. The point five units up at depth 20 lies a quarter of the way to the
  // top edge, so y is 480 + 120 = 600; the third result is the depth along the view direction.
  camera.fieldOfView = 90.f;  // the screen's half height at depth 10 is 10 units; half width 10 × 540 / 960
  struct Case {
    Vec3 world, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {270, 480, 10}},
      {{0, 10, 0}, {270, 960, 10}},
      {{-5.625f, -10, 0}, {0, 0, 10}},
      {{5.625f, 0, 0}, {540, 480, 10}},  // +x is to the right: nothing is mirrored
      {{0, 5, 10}, {270, 600, 20}},
  };
  for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.expected);
}

// The camera is 10 above the ground and turned 90 degrees about x. A point further along world z
// must appear above the middle of the screen, and its depth is the height of 10, not its distance
// of about 11.2 from the camera.
TEST_F(CameraTest, ACameraLookingDownSeesWorldForwardAsScreenUp) {
  Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
  ExpectNear(camera.transform().forward(), {0, -1, 0});
  const Vec3 ahead = camera.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(ahead.x, 270.f, 1e-3f);
  EXPECT_GT(ahead.y, 480.f);
  EXPECT_NEAR(ahead.z, 10.f, 1e-3f);
}

TEST_F(CameraTest, OrthographicCameraMapsItsSizeToTheScreenHeight) {
  Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
  camera.orthographic = true;
  // Half the visible height, so y = 4 meets the top edge at any depth; the two points lie at
  // depths 40 and 10. The half width is 4 × 540 / 960 = 2.25.
  camera.orthographicSize = 4.f;
  ExpectNear(camera.WorldToScreenPoint({0, 4, 30}), {270, 960, 40});
  ExpectNear(camera.WorldToScreenPoint({-2.25f, -4, 0}), {0, 0, 10});
}

TEST_F(CameraTest, ScreenPointRayPassesThroughThePointSeenThere) {
  Camera& camera = AddCamera({3, 8, -6}, {40, -20, 0});
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 5), Vec3(-4, 0, 3)}) {
    // Projects a point and sends a ray back through the resulting pixel, dropping the depth. The
    // point should then lie on that ray.
    const Ray ray = camera.ScreenPointToRay(Vec2(camera.WorldToScreenPoint(p)));
    const Vec3 toPoint = p - ray.origin;
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.f);
    // Subtracting the part along the ray leaves the distance from the point to it. This holds only
    // for a direction of unit length; the check before it makes sure the point lies ahead of the
    // camera.
    EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.f, 1e-3f);
  }
}

// Three cameras each differ in one respect: one lacks the tag, one is disabled, one qualifies.
// Deactivating the object of the last leaves no candidate, and main() goes back to null although
// the other two still exist.
TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  AddCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  Camera& off = AddCamera({0, 0, 0}, {0, 0, 0});
  off.SetEnabled(false);
  Camera& on = AddCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), &on);
  on.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AWorldSpaceCanvasTakesScreenPointsThroughItsCamera) {
  Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0});
  camera.fieldOfView = 90.f;
  auto object = std::make_unique<SceneObject>("Bubble");
  // A hundred canvas units make one world unit, so the canvas's right edge lies at x = 1. It is
  // given no camera of its own; the scene's one camera carries the MainCamera tag.
  object->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  object->AddComponent<RectTransform>().sizeDelta = {200, 100};
  auto& canvas = object->AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  scene.AddRoot(std::move(object));
  const Vec2 screen = canvas.CanvasToScreen({100, 0});  // the right edge, one world unit from the centre
  // At depth 10 the half width is 5.625 world units for 270 pixels, so one unit is 48 pixels and
  // the edge appears at x = 318. Converting back must return the canvas point that was put in.
  EXPECT_NEAR(screen.x, 270.f + 270.f / 5.625f, 1e-2f);
  const Vec2 back = canvas.ScreenToCanvas(screen);
  EXPECT_NEAR(back.x, 100.f, 1e-2f);
  EXPECT_NEAR(back.y, 0.f, 1e-2f);
}

}  // namespace
