/*
 * Dresses test figures through the Outfit component and checks the colours that end up on their
 * mesh renderers. A figure is built inactive, given its part groups and one colour list per group,
 * and only then switched on, since activation is what applies the colours or throws. The expected
 * colour comes from the same Pick function, fed with the instance id, the group index and the list
 * length. The last test loads the game scene instead and looks at the customers it spawns.
 */
#include "customers/Outfit.h"

#include <gtest/gtest.h>

#include <set>

#include "app/GameTypes.h"
#include "customers/CustomerCreateManager.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"

using platform::Color;
using platform::SceneObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A person with a shirt of two parts and trousers, dressed from the lists given.
SceneObject& Person(platform::Scene& scene, std::vector<std::vector<Color>> colors) {
  auto& person = scene.AddRoot(std::make_unique<SceneObject>("Person"));
  // Stays off until the groups and colours below are filled in; activating earlier would leave
  // nothing to dress from.
  person.SetActive(false);
  for (const char* part : {"Body", "Arm", "Legs"}) {
    auto& renderer = person.CreateChild(part).AddComponent<platform::MeshRenderer>();
    // The opacity 0.8 differs from the 1 in the test palettes, so an outfit that overwrote it
    // would show.
    renderer.color = {0.5f, 0.5f, 0.5f, 0.8f};
  }
  auto& outfit = person.AddComponent<Outfit>();
  outfit.groups = {{"Body", "Arm"}, {"Legs"}};
  outfit.colors = std::move(colors);
  return person;
}

Color ColorOf(const SceneObject& person, const char* part) {
  return person.Find(part)->GetComponent<platform::MeshRenderer>()->color;
}

TEST(Outfit, EachGroupWearsOneColourOfItsListChosenByTheInstanceId) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Outfits");
  const std::vector<Color> shirts = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  const std::vector<Color> trousers = {{0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  std::set<std::size_t> shirtsWorn;
  for (int i = 0; i < 12; ++i) {
    SceneObject& person = Person(scene, {shirts, trousers});
    person.SetActive(true);
    const std::size_t shirt = Outfit::Pick(person.instanceId(), 0, shirts.size());
    shirtsWorn.insert(shirt);
    EXPECT_EQ(Color(ColorOf(person, "Body")), Color(Color(shirts[shirt].x, shirts[shirt].y, shirts[shirt].z, 0.8f)))
        << "the colour without the part's own opacity";
    EXPECT_EQ(ColorOf(person, "Arm"), ColorOf(person, "Body")) << "one colour for the whole group";
    const Color legs = trousers[Outfit::Pick(person.instanceId(), 1, trousers.size())];
    EXPECT_EQ(Color(ColorOf(person, "Legs")), Color(legs.x, legs.y, legs.z, 0.8f));
  }
  EXPECT_EQ(shirtsWorn.size(), shirts.size()) << "a dozen people wear every shirt of three";
}

TEST(Outfit, ListsThatDoNotPairUpOrAMissingPartAreContentErrors) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Outfits");
  // One colour list for two groups, so the trousers have no list.
  SceneObject& unpaired = Person(scene, {{{1, 0, 0, 1}}});
  EXPECT_THROW(unpaired.SetActive(true), platform::ContentError);
  SceneObject& missing = Person(scene, {{{1, 0, 0, 1}}, {{0, 0, 1, 1}}});
  // The lists pair up here, but the person has no child called "Tail".
  missing.GetComponent<Outfit>()->groups[1] = {"Tail"};
  EXPECT_THROW(missing.SetActive(true), platform::ContentError);
}

TEST(Outfit, TheGameDressesItsCustomersInSeveralPalettes) {
  RegisterGameTypes();
  platform::Log::SetQuiet(true);
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  auto& creator = *scene.Find("/World/CustomerCreateManager")->GetComponent<CustomerCreateManager>();
  for (int i = 0; i < 12; ++i) creator.SpawnCustomer();
  // Opacity is left out, so shirts differ by hue alone. One fixed shirt for each of three
  // templates would give at most three entries, short of the five expected.
  std::set<std::tuple<float, float, float>> shirts;
  for (const auto& child : creator.gameObject().children())
    if (const SceneObject* body = child->Find("Mode/Body")) {
      const Color c = body->GetComponent<platform::MeshRenderer>()->color;
      shirts.insert({c.x, c.y, c.z});
    }
  platform::Log::SetQuiet(false);
  EXPECT_GE(shirts.size(), 5u) << "three templates, several shirts each";
}

}  // namespace
