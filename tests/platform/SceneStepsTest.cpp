/*
 * Checks the order in which one engine frame starts, updates and late-updates components against a
 * plain recursive walk of the scene tree. Test components push themselves into three lists reached
 * through file-level pointers, which the fixture aims at its own vectors. Before each frame the
 * test changes a random tree, works out the expected lists from it and clears the recorded ones.
 * Only then does it run the frame, because the frame itself changes which components count as
 * started.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

// Components are made by type with no constructor arguments, so they reach the recording lists
// through these pointers. They are set only while a fixture exists.
std::vector<const Component*>* gStarts = nullptr;
std::vector<const Component*>* gUpdates = nullptr;
std::vector<const Component*>* gLateUpdates = nullptr;

/// Notes every step it gets.
class Stepper : public ComponentOf<Stepper> {
 public:
  void Start() override { gStarts->push_back(this); }
  void Update() override { gUpdates->push_back(this); }
  void LateUpdate() override { gLateUpdates->push_back(this); }
};

/// Keeps the empty update steps, so the scene leaves it out of those passes.
class Idle : public ComponentOf<Idle> {
 public:
  void Start() override { gStarts->push_back(this); }
};

// What the steps must follow: the shown objects of the tree, depth first.
void Walk(SceneObject& o, std::vector<const Component*>& parentsFirst, std::vector<const Component*>& childrenFirst) {
  // A hidden object cuts off its whole subtree, so checking activeSelf alone is enough here.
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) parentsFirst.push_back(c.get());
  for (auto& child : o.children()) Walk(*child, parentsFirst, childrenFirst);
  // For a parent P with a child C, parentsFirst gets P, C and childrenFirst gets C, P; siblings
  // keep the same order in both.
  for (auto& c : o.components()) childrenFirst.push_back(c.get());
}

class SceneStepsTest : public ::testing::Test {
 protected:
  SceneStepsTest() {
    gStarts = &starts;
    gUpdates = &updates;
    gLateUpdates = &lateUpdates;
  }
  ~SceneStepsTest() override { gStarts = gUpdates = gLateUpdates = nullptr; }

  // Declared before the engine, so these vectors outlive it on destruction.
  std::vector<const Component*> starts, updates, lateUpdates;
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Fixture");
};

// Keeps the order of the input, so comparing the result still checks the sequence of steps.
std::vector<const Component*> Only(const std::vector<const Component*>& all, bool (*keep)(const Component*)) {
  std::vector<const Component*> kept;
  for (const Component* c : all)
    if (keep(c)) kept.push_back(c);
  return kept;
}

bool IsStepper(const Component* c) { return dynamic_cast<const Stepper*>(c) != nullptr; }

}  // namespace

// Any mix of additions, moves, shows and hides, new components and destructions between frames: every frame starts
// what is new children first, then updates and late-updates what is shown parents first, as a walk of the tree.
TEST_F(SceneStepsTest, EveryFrameStepsWhatIsShownInSceneOrderThroughAnyRunOfChanges) {
  // A fixed seed and plain modulo make a failing run repeatable.
  std::mt19937 random(11);
  auto pick = [&](size_t n) { return size_t(random() % n); };
  auto addSome = [&](SceneObject& o) {
    for (size_t k = pick(3); k > 0; --k) {
      if (pick(3) == 0)
        o.AddComponent<Idle>();
      else
        o.AddComponent<Stepper>();
    }
  };
  std::vector<SceneObject*> objects;
  for (int frame = 0; frame < 400; ++frame) {
    for (int change = int(pick(4)); change >= 0; --change) {
      // With fewer than four objects only additions happen, so the other branches never pick from
      // an empty list.
      const int op = objects.size() < 4 ? 0 : int(pick(6));
      if (op <= 1) {
        auto made = std::make_unique<SceneObject>("O" + std::to_string(objects.size()));
        addSome(*made);
        if (pick(3) == 0) made->CreateChild("Inner").AddComponent<Stepper>();
        made->SetActive(pick(4) != 0);
        // The empty check comes first and short-circuits, which keeps pick from dividing by zero.
        SceneObject& o = objects.empty() || pick(4) == 0 ? scene.AddRoot(std::move(made))
                                                         : objects[pick(objects.size())]->AddChild(std::move(made));
        objects.push_back(&o);
        if (o.childCount() > 0) objects.push_back(o.GetChild(0));
      } else if (op == 2) {
        SceneObject* o = objects[pick(objects.size())];
        SceneObject* to = objects[pick(objects.size())];
        // An object cannot go under itself or its own descendant, so such a pick makes it a root
        // instead.
        o->SetParent(to->IsChildOf(*o) || pick(5) == 0 ? nullptr : to);
      } else if (op == 3) {
        SceneObject* o = objects[pick(objects.size())];
        o->SetActive(!o->activeSelf());
      } else if (op == 4) {
        addSome(*objects[pick(objects.size())]);
      } else {
        SceneObject* doomed = objects[pick(objects.size())];
        // Must run before the destruction, while the pointers can still be followed.
        std::erase_if(objects, [&](SceneObject* o) { return o->IsChildOf(*doomed); });
        doomed->Destroy();
        scene.FlushDestroyed();
      }
    }
    std::vector<const Component*> parentsFirst, childrenFirst;
    for (auto& r : scene.roots()) Walk(*r, parentsFirst, childrenFirst);
    std::vector<const Component*> expectedStarts;
    // Components added under a hidden object stay unstarted until a frame in which they are shown.
    for (const Component* c : childrenFirst)
      if (!c->started()) expectedStarts.push_back(c);
    starts.clear();
    updates.clear();
    lateUpdates.clear();
    std::vector<Component*> listed;
    scene.ForEachActiveComponent([&](Component& c) { listed.push_back(&c); });
    ASSERT_EQ(std::vector<const Component*>(listed.begin(), listed.end()), parentsFirst) << "frame " << frame;

    engine.Frame(1.f / 60.f);
    ASSERT_EQ(starts, expectedStarts) << "frame " << frame;
    // Components first started in this frame are expected here too; Idle ones are left out.
    ASSERT_EQ(updates, Only(parentsFirst, IsStepper)) << "frame " << frame;
    ASSERT_EQ(lateUpdates, Only(parentsFirst, IsStepper)) << "frame " << frame;
  }
}
