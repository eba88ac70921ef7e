/*
 * Tests the customer's browsing on the real "CustomerAnimator" controller: first the random choice
 * of a variant on entering the state, then the changes between walking, browsing and idling that
 * the "Move" and "Browse" flags bring about.
 */
#include "customers/CustomerBehaviour.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

TEST(CustomerBehaviour, EnteringTheBrowseStateDrawsOneOfTheFourVariants) {
  RegisterGameTypes();
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  auto& animator = scene.AddRoot(std::make_unique<platform::SceneObject>("Mode")).AddComponent<platform::Animator>();
  animator.SetController(engine.content.Asset<platform::AnimatorController>("CustomerAnimator"));
  std::set<int> seen;
  // With even draws, the chance that a given variant is missed 200 times is 0.75 to the power 200,
  // about 1e-25.
  for (int i = 0; i < 200; ++i) {
    // -1 is outside the valid range, so an index left from the previous round cannot pass for a
    // new draw.
    animator.SetInteger("BrowseIndex", -1);
    animator.Play("Browse");
    const int index = animator.GetInteger("BrowseIndex");
    EXPECT_GE(index, 0);
    EXPECT_LT(index, CustomerBehaviour::BrowseVariants);
    seen.insert(index);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST(CustomerBehaviour, TheCustomerAnimatorBrowsesWhileStandingAndWalksWhileMoving) {
  RegisterGameTypes();
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  auto& animator = scene.AddRoot(std::make_unique<platform::SceneObject>("Mode")).AddComponent<platform::Animator>();
  animator.SetController(engine.content.Asset<platform::AnimatorController>("CustomerAnimator"));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
  };
  animator.SetBool("Move", true);
  frames(2);
  EXPECT_EQ(animator.currentStateName(), "Walk");
  animator.SetBool("Move", false);
  animator.SetBool("Browse", true);
  frames(3);
  // Finding "Browse" at position 0 is a prefix test, so any state whose name begins that way
  // counts.
  EXPECT_EQ(animator.currentStateName().rfind("Browse", 0), 0u);
  frames(200);  // the variants follow one another while it browses
  EXPECT_EQ(animator.currentStateName().rfind("Browse", 0), 0u);
  animator.SetBool("Browse", false);
  frames(2);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}
