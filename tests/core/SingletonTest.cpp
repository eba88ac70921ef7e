/*
 * Checks how a scene-bound singleton hands out its role: the first component to wake holds it,
 * later ones remove their own object, and destroying the holder leaves the role empty. The role is
 * static state shared by both tests, so each needs it vacant at the start.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using platform::SceneObject;

namespace {

struct Manager : Singleton<Manager> {
  int creations = 0;
  void Awake() override {
    Singleton<Manager>::Awake();
    ++creations;  // own creation work still runs on a doomed duplicate
  }
};

// The manager is awake by the time this returns: callers read Instance() and creations without
// running a frame.
SceneObject& AddManager(platform::Scene& scene, const char* name) {
  auto o = std::make_unique<SceneObject>(name);
  o->AddComponent<Manager>();
  return scene.AddRoot(std::move(o));
}

}  // namespace

TEST(Singleton, FirstObjectKeepsTheRoleAndDuplicatesDestroyThemselves) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Fixture");
  EXPECT_FALSE(Manager::IsInitialized());
  SceneObject& first = AddManager(scene, "First");
  SceneObject& second = AddManager(scene, "Second");
  EXPECT_EQ(Manager::Instance(), first.GetComponent<Manager>());
  EXPECT_EQ(second.GetComponent<Manager>()->creations, 1);
  // Taken while the duplicate still exists, since the plain reference must not be used after the
  // frame that removes it.
  platform::Ref<SceneObject> secondRef(&second);
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(secondRef);                        // removed at the end of the frame
  EXPECT_EQ(Manager::Instance(), first.GetComponent<Manager>());  // and it did not clear the role

  first.Destroy();
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(Singleton, RequireNamesTheMissingManagerAndAnswersTheLiveOne) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Fixture");
  try {
    Manager::Require();
    FAIL() << "no manager, yet Require answered";
  } catch (const platform::ContentError& e) {
    // The message carries the bare type name, without the unnamed namespace around Manager.
    EXPECT_STREQ(e.what(), "the scene has no Manager");
  }
  SceneObject& object = AddManager(scene, "Only");
  EXPECT_EQ(&Manager::Require(), object.GetComponent<Manager>());
}
