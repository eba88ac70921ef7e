/*
 * Checks that looking up objects by tag gives the shown ones in depth-first scene order, whatever
 * happened to the tree before. Two tests go through fixed cases: moves, hiding, retagging, delayed
 * destruction and a subtree changing scenes. The last one applies random changes and after each
 * step compares the scene's answer with a fresh recursive walk, which serves as the reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

// Turns the result into names, so that expectations and failure messages can be read as text.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> names;
  for (const SceneObject* o : objects) names.push_back(o->name());
  return names;
}

// What a look-up by tag must answer: a depth-first walk over the shown objects.
void Walk(SceneObject& o, const std::string& tag, std::vector<SceneObject*>& out) {
  // Stopping here hides the descendants as well, even if their own flag is still on.
  if (!o.activeSelf()) return;
  if (o.CompareTag(tag)) out.push_back(&o);
  for (auto& c : o.children()) Walk(*c, tag, out);
}

std::vector<SceneObject*> Walked(const Scene& scene, const std::string& tag) {
  std::vector<SceneObject*> out;
  for (auto& r : scene.roots()) Walk(*r, tag, out);
  return out;
}

class SceneTagTest : public ::testing::Test {
 protected:
  // The tag is set after the child has joined its parent, so the look-up has to notice a tag
  // change on an object already in the tree.
  SceneObject& Tagged(SceneObject& parent, const std::string& name, const std::string& tag = "Coin") {
    SceneObject& o = parent.CreateChild(name);
    o.SetTag(tag);
    return o;
  }
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Fixture");
};

}  // namespace

TEST_F(SceneTagTest, FindsShownObjectsInSceneOrderThroughMovesTagChangesAndDestruction) {
  SceneObject& left = scene.AddRoot(std::make_unique<SceneObject>("Left"));
  SceneObject& right = scene.AddRoot(std::make_unique<SceneObject>("Right"));
  // B is tagged before A on purpose: the answer must follow the tree, where Left comes before
  // Right, and not the order of tagging.
  SceneObject& b = Tagged(right, "B");
  SceneObject& a = Tagged(left, "A");
  Tagged(a, "A1");
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1", "B"}));

  b.SetParent(&a);  // moved in front of where it was, after A's first child
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1", "B"}));
  // Right now holds A with its children A1 and B, and C is added behind them.
  a.SetParent(&right);
  Tagged(right, "C");
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1", "B", "C"}));
  // Without a parent, A becomes the last root, after Right, so C now comes first.
  a.SetParent(nullptr);
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"C", "A", "A1", "B"}));

  right.SetActive(false);
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1", "B"}));
  b.SetTag("Pile");
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1"}));
  EXPECT_EQ(Names(scene.FindWithTag("Pile")), (std::vector<std::string>{"B"}));

  a.Destroy();
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"A", "A1"})) << "until the end of the frame";
  scene.FlushDestroyed();
  EXPECT_TRUE(scene.FindWithTag("Coin").empty());
  EXPECT_TRUE(scene.FindWithTag("Pile").empty()) << "B went with its parent";
  // C was hidden all this time and comes back with its tag intact.
  right.SetActive(true);
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"C"}));
}

TEST_F(SceneTagTest, SubtreesAreFoundAsTheyJoinAndForgottenAsTheyLeaveForAnotherScene) {
  // Tagged while it belongs to no scene, so joining has to bring in both the object and its child.
  auto loose = std::make_unique<SceneObject>("Loose");
  loose->SetTag("Coin");
  loose->CreateChild("Inner").SetTag("Coin");
  SceneObject& root = scene.AddRoot(std::make_unique<SceneObject>("Root"));
  Tagged(root, "First");
  SceneObject& joined = root.AddChild(std::move(loose));
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"First", "Loose", "Inner"}));

  // Made directly on the fixture's engine and local to the test, so it is destroyed before that
  // engine.
  Scene other(engine, "Other");
  SceneObject& there = other.AddRoot(std::make_unique<SceneObject>("There"));
  joined.SetParent(&there);
  EXPECT_EQ(Names(scene.FindWithTag("Coin")), (std::vector<std::string>{"First"}));
  EXPECT_EQ(Names(other.FindWithTag("Coin")), (std::vector<std::string>{"Loose", "Inner"}));
  // Root was never given a tag and is found under this name, which is thus the default.
  EXPECT_EQ(Names(scene.FindWithTag("Untagged")), (std::vector<std::string>{"Root"}));
}

// Any mix of additions, moves, shows and hides, tag changes and destructions answers as a walk of the tree would.
TEST_F(SceneTagTest, AnyRunOfChangesAnswersAsAWalkOfTheTree) {
  // Includes the default tag, so objects also move into and out of that group.
  const std::vector<std::string> tags = {"Coin", "Pile", "Untagged"};
  std::mt19937 random(7);
  auto pick = [&](size_t n) { return size_t(random() % n); };
  std::vector<SceneObject*> objects;
  for (int step = 0; step < 600; ++step) {
    const int op = objects.size() < 4 ? 0 : int(pick(6));
    if (op == 0 || op == 1) {
      SceneObject& o = objects.empty() || pick(4) == 0
                           ? scene.AddRoot(std::make_unique<SceneObject>("R" + std::to_string(step)))
                           : objects[pick(objects.size())]->CreateChild("C" + std::to_string(step));
      o.SetTag(tags[pick(tags.size())]);
      objects.push_back(&o);
    } else if (op == 2) {
      SceneObject* o = objects[pick(objects.size())];
      SceneObject* to = objects[pick(objects.size())];
      // Moving an object below itself would close a cycle, so that case turns it into a root, as
      // does one pick in five.
      o->SetParent(to->IsChildOf(*o) || pick(5) == 0 ? nullptr : to);
    } else if (op == 3) {
      SceneObject* o = objects[pick(objects.size())];
      o->SetActive(!o->activeSelf());
    } else if (op == 4) {
      objects[pick(objects.size())]->SetTag(tags[pick(tags.size())]);
    } else if (pick(3) == 0) {
      SceneObject* doomed = objects[pick(objects.size())];
      std::erase_if(objects, [&](SceneObject* o) { return o->IsChildOf(*doomed); });  // its subtree goes with it
      doomed->Destroy();
      scene.FlushDestroyed();
    }
    // Compares pointers, not names, and checks all three tags, because one change can affect
    // several answers.
    for (const std::string& tag : tags) ASSERT_EQ(scene.FindWithTag(tag), Walked(scene, tag)) << "step " << step;
  }
}
