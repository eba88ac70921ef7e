/*
 * Drives a two-wing sliding door frame by frame with one movable person and checks when the wings
 * move, how far and in which direction. Every test builds its own Doorway, sets the person's tag,
 * places the person inside or outside the door's box, runs frames and then reads the wings' local
 * x.
 */
#include "store/Door.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"

using namespace storetest;

namespace {

struct Doorway : Store {
  Doorway() {
    SetUpGame();
    auto o = std::make_unique<SceneObject>("Door");
    o->CreateChild("Left").transform().SetLocalPosition({Door::ClosedX, 0.f, 0.f});
    o->CreateChild("Right").transform().SetLocalPosition({-Door::ClosedX, 0.f, 0.f});
    door = &o->AddComponent<Door>();
    door->checkRadius = {4.f, 2.f, 3.f};
    scene->AddRoot(std::move(o));
    auto p = std::make_unique<SceneObject>("Person");
    p->transform().SetPosition({0.f, 0.f, 20.f});
    p->AddComponent<platform::SphereCollider>().radius = 0.3f;
    person = &scene->AddRoot(std::move(p));
    // Nothing here assigns door->left or door->right, so Door must have found its wings by the end
    // of this frame, before LeftX or RightX dereference them.
    engine.Frame(kFrame);
  }
  float LeftX() const { return door->left->transform().localPosition().x; }
  float RightX() const { return door->right->transform().localPosition().x; }

  Door* door;
  SceneObject* person;
};

}  // namespace

TEST(Door, OpensForEveryKindOfPersonInItsBoxAndNobodyElse) {
  struct Case {
    const char* tag;
    bool opens;
  } cases[] = {{"Waiter", true}, {"Customer", true}, {"Player", true}, {"Untagged", false}, {"GroundMoney", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Doorway s;
    s.person->SetTag(c.tag);
    s.person->transform().SetPosition({3.5f, 0.f, -2.f});
    s.Run(10);
    EXPECT_EQ(s.door->isOpen, c.opens);
    EXPECT_NEAR(s.LeftX(), c.opens ? Door::ClosedX - 10 * Door::StepPerFrame : Door::ClosedX, 1e-4f);
    EXPECT_NEAR(s.RightX(), -s.LeftX(), 1e-4f);
  }
}

TEST(Door, OpensFullyThenClosesBy002AFrameAndStopsClosed) {
  Doorway s;
  s.person->SetTag("Waiter");
  s.person->transform().SetPosition({0.f, 0.f, 0.f});
  s.Run(300);
  EXPECT_LE(s.LeftX(), Door::OpenX);
  // The wing stops at the first step at or past OpenX, so it may overshoot, but by less than one
  // step.
  EXPECT_GT(s.LeftX(), Door::OpenX - Door::StepPerFrame);
  s.person->transform().SetPosition({0.f, 0.f, 20.f});
  float last = s.LeftX();
  int steps = 0;
  for (int i = 0; i < 300; ++i) {
    s.Run(1);
    const float x = s.LeftX();
    if (x != last) {
      EXPECT_NEAR(x - last, Door::StepPerFrame, 1e-4f);
      ++steps;
    }
    last = x;
  }
  // A step is 0.02, so 4.1 / 0.02 = 205 steps, and an overshoot of the open end can add one more.
  EXPECT_NEAR(steps, 206, 1);  // 4.1 units, give or take the rounding of the open end
  EXPECT_GE(s.LeftX(), Door::ClosedX - 1e-4f);
  EXPECT_LT(s.LeftX(), Door::ClosedX + Door::StepPerFrame);
}

TEST(Door, AChangeOfMindReversesTheWingsAtOnce) {
  Doorway s;
  s.person->SetTag("Customer");
  s.person->transform().SetPosition({0.f, 0.f, 0.f});
  s.Run(50);
  const float x = s.LeftX();
  s.person->transform().SetPosition({0.f, 0.f, 20.f});
  s.Run(1);
  EXPECT_NEAR(s.LeftX(), x + Door::StepPerFrame, 1e-5f);
}
