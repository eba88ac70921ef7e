/*
 * Checks what showing a bought area does to the buildings linked to it. Each test builds a Hall,
 * whose area lists two next areas, two counters and two decorations, calls Show on it and reads
 * the state and price tag of the linked buildings. The first test also follows the tags' growth
 * and the saved record; the second varies the starting states.
 */
#include "store/AreaController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "store/CounterController.h"

using namespace storetest;

namespace {

/// Area "Hall" (offered) with two next areas, two counters and two decorations in the given states.
struct Hall : Store {
  // The three states apply to the B half of each pair. The A half always starts as NotShow.
  Hall(BuildingStates nextState, BuildingStates counterState, BuildingStates decorState) {
    SetUpGame();
    MakeShop();
    hall = &Add<AreaController>(*areas, "Hall", BuildingStates::NeedGold, 0);
    nextA = &Add<AreaController>(*areas, "NextA", BuildingStates::NotShow, 100);
    nextB = &Add<AreaController>(*areas, "NextB", nextState, 200);
    counterA = &Add<CounterController>(*counters, "CounterA", BuildingStates::NotShow, 50);
    // Each counter is given one point, so a count of 0 later comes from its state and not from an
    // empty counter.
    AddPoints(counterA->gameObject(), 1);
    counterB = &Add<CounterController>(*counters, "CounterB", counterState, 60);
    AddPoints(counterB->gameObject(), 1);
    decorA = &Add(*decorates, "DecorA", BuildingStates::NotShow, 10);
    decorB = &Add(*decorates, "DecorB", decorState, 20);
    // The links are set before Open, so they are in place by the time the game starts.
    hall->nextAreas = {platform::Ref<SceneObject>(&nextA->gameObject()), platform::Ref<SceneObject>(&nextB->gameObject())};
    hall->counters = {platform::Ref<CounterController>(counterA), platform::Ref<CounterController>(counterB)};
    hall->decorar = {platform::Ref<BuildingController>(decorA), platform::Ref<BuildingController>(decorB)};
    Open();
  }

  AreaController *hall, *nextA, *nextB;
  CounterController *counterA, *counterB;
  BuildingController *decorA, *decorB;
};

}  // namespace

TEST(AreaController, BuyingAnAreaOffersItsNextAreasCountersAndDecorations) {
  Hall s(BuildingStates::NotShow, BuildingStates::NotShow, BuildingStates::NotShow);
  s.hall->Show();
  for (BuildingController* b : std::initializer_list<BuildingController*>{s.nextA, s.nextB, s.counterA, s.counterB,
                                                                          s.decorA, s.decorB}) {
    SCOPED_TRACE(b->gameObject().name());
    EXPECT_EQ(b->States(), BuildingStates::NeedGold);
    EXPECT_TRUE(b->canvas->activeSelf());
    EXPECT_EQ(b->canvas->transform().localScale().x, 0.f);  // the price tag pops in
  }
  s.Run(20);
  EXPECT_NEAR(s.nextA->canvas->transform().localScale().x, 0.01f, 1e-6f);
  EXPECT_EQ(s.counterA->Location().Count(), 0);  // an offered counter has no points yet

  // The second save records the offers.
  const auto saved = s.engine.saveStore().LoadRecord("0", nullptr);
  ASSERT_TRUE(saved.is_object());
  // Index 0 is the hall, now shown and saved as 2; the offered buildings are saved as 1.
  EXPECT_EQ(saved["areaData"][0]["states"], 2);
  EXPECT_EQ(saved["areaData"][1]["states"], 1);
  EXPECT_EQ(saved["counterData"][1]["states"], 1);
  EXPECT_EQ(saved["decorateData"][1]["states"], 1);
}

TEST(AreaController, OnlyNotShownAreasAndDecorationsAreOfferedButEveryCounterIs) {
  struct Case {
    BuildingStates other, nextAfter, counterAfter, decorAfter;
  } cases[] = {
      {BuildingStates::NeedGold, BuildingStates::NeedGold, BuildingStates::NeedGold, BuildingStates::NeedGold},
      {BuildingStates::Show, BuildingStates::Show, BuildingStates::NeedGold, BuildingStates::Show},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.other));
    // A fresh game for each case, since Show changes the linked buildings.
    Hall s(c.other, c.other, c.other);
    // Taken before Show. A repeated offer would reset the tag to 0 and let it grow again, which
    // the comparison below would notice.
    const float tagScale = s.nextB->canvas->transform().localScale().x;
    s.hall->Show();
    EXPECT_EQ(s.nextB->States(), c.nextAfter);
    // Counters differ from the other two kinds: even one that is already shown goes back to
    // NeedGold.
    EXPECT_EQ(s.counterB->States(), c.counterAfter);
    EXPECT_EQ(s.decorB->States(), c.decorAfter);
    if (c.other == BuildingStates::NeedGold) {
      EXPECT_EQ(s.nextB->canvas->transform().localScale().x, tagScale);  // left alone: no second pop-in
    }
  }
}
