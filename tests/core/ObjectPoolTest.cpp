/*
 * Checks that a pool kept under a name makes objects from a template, switches returned ones off
 * and hands them out again. Each test builds its own engine and scene, but the pool is one shared
 * instance, so the exact sizes and names expected here hold only when it starts empty.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using platform::SceneObject;

namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() : scene(engine.scenes.CreateScene("Fixture")) {
    templ.transform().SetPosition({1, 2, 3});
    parent = &scene.AddRoot(std::make_unique<SceneObject>("Parent"));
    parent->transform().SetPosition({10, 0, 0});
  }
  // Declared before scene, because members are built in declaration order and scene is bound to
  // what engine.scenes returns.
  platform::Engine engine;
  platform::Scene& scene;
  SceneObject templ{"Coin"};
  SceneObject* parent;
  ObjectPool& pool = ObjectPool::Instance();
};

}  // namespace

TEST_F(ObjectPoolTest, FirstSpawnCreatesThePoolAndOneObjectAtTheTemplatePosition) {
  SceneObject* a = pool.Spawn(&templ, "Coin", parent);
  EXPECT_EQ(pool.Names(), std::vector<std::string>{"Coin"});
  EXPECT_EQ(pool.PoolSize("Coin"), 1u);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(a->transform().position(), platform::Vec3(1, 2, 3));  // world position kept through the reparenting
}

TEST_F(ObjectPoolTest, ReusesTheLastFreeObjectInCreationOrder) {
  SceneObject* a = pool.Spawn(&templ, "Coin", parent);
  SceneObject* b = pool.Spawn(&templ, "Coin", parent);
  SceneObject* c = pool.Spawn(&templ, "Coin", parent);
  pool.Unspawn(a);
  pool.Unspawn(c);
  // b comes back last, yet c is handed out next: the choice follows creation order, not return
  // order. With b then taken too, only a stays free and the size is still 3.
  pool.Unspawn(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.Spawn(&templ, "Coin", parent), c);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(pool.Spawn(&templ, "Coin", parent), b);
  EXPECT_EQ(pool.PoolSize("Coin"), 3u);
}

TEST_F(ObjectPoolTest, SpawnAtPositionMovesBeforeReparenting) {
  SceneObject& spot = scene.AddRoot(std::make_unique<SceneObject>("Spot"));
  spot.transform().SetPosition({5, 0, 5});
  SceneObject* a = pool.Spawn(&templ, "Coin", parent, &spot);
  EXPECT_EQ(a->transform().position(), platform::Vec3(5, 0, 5));
  // The parent stands at x = 10, so world x 5 becomes local 5 - 10 = -5.
  EXPECT_EQ(a->transform().localPosition(), platform::Vec3(-5, 0, 5));
}

TEST_F(ObjectPoolTest, ObjectsOutsideAnyPoolAreLeftAlone) {
  SceneObject& stranger = scene.AddRoot(std::make_unique<SceneObject>("Stranger"));
  pool.Spawn(&templ, "Coin", parent);
  pool.Unspawn(&stranger);
  engine.Frame(1.f / 60.f);
  EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(ObjectPoolTest, ClearPoolDestroysItsObjectsAndKeepsTheName) {
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
  platform::Ref<SceneObject> a(pool.Spawn(&templ, "Coin", parent));
  pool.ClearPool("Coin");
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(a);
  pool.Spawn(&templ, "Coin", parent);
  // The cleared pool left its name in the list, and spawning under it again adds a second entry.
  EXPECT_EQ(pool.Names(), (std::vector<std::string>{"Coin", "Coin"}));
  pool.Clear();
  EXPECT_TRUE(pool.Names().empty());
  EXPECT_EQ(pool.PoolSize("Coin"), 0u);
}
