/*
 * Looks components up by C++ type, first on one object and its parent, then across a whole world.
 * The small hierarchy supplies a base, its subclasses, an interface that does not derive from
 * Component, and an unrelated type that must be passed over. Each test builds its own engine, and
 * results are compared by address in the order the components were added.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

struct Shape : engine::Component {};
struct Square : Shape {
  static constexpr const char* TypeName = "Tests.Lookup.Square";
};
struct Round : Shape {};
struct Named {
  virtual ~Named() = default;
};
// Named is a second base, so a Named pointer to a Label need not hold the same address as its
// Component pointer; a lookup has to convert, not reinterpret.
struct Label : Shape, Named {};
struct Unrelated : engine::Component {};

// Upcasts each pointer so that results for different types compare with one list. It compiles only
// for types derived from Component, which is why Named results are checked by count instead.
template <class T>
std::vector<engine::Component*> AsComponents(const std::vector<T*>& found) {
  return {found.begin(), found.end()};
}

}  // namespace

TEST(ComponentLookup, ByTypeMatchesSubclassesOnlyAndKeepsTheirOrder) {
  engine::Engine engine(testing_support::TestConfig());
  auto* o = engine.world().CreateObject("O");
  auto* round = o->AddComponent<Round>();
  o->AddComponent<Unrelated>();
  auto* label = o->AddComponent<Label>();
  auto* square = static_cast<Square*>(o->AddComponent(engine::TypeRegistry::Global().Add<Square>()));

  EXPECT_EQ(o->GetComponent<Shape>(), round);
  EXPECT_EQ(o->GetComponent<Square>(), square) << "made from its registered type";
  EXPECT_EQ(o->GetComponent<Named>(), static_cast<Named*>(label)) << "an interface beside Component";
  EXPECT_EQ(AsComponents(o->GetComponents<Shape>()), (std::vector<engine::Component*>{round, label, square}));
  EXPECT_EQ(engine.world().CreateObject("Empty")->GetComponent<Shape>(), nullptr);
  auto* child = engine.world().CreateObject("Child", o);
  child->AddComponent<Unrelated>();
  EXPECT_EQ(child->GetComponentInParent<Label>(), label);
  EXPECT_EQ(child->GetComponent<Round>(), nullptr);
}

TEST(ComponentLookup, TheWorldFindsEveryKindInCreationOrderAndSkipsTheDestroyedAndInactive) {
  engine::Engine engine(testing_support::TestConfig());
  auto& world = engine.world();
  // Object i owns made[2 * i], its Label, and made[2 * i + 1], its Round.
  std::vector<engine::Component*> made;
  for (int i = 0; i < 3; ++i) {
    auto* o = world.CreateObject("O" + std::to_string(i));
    made.push_back(o->AddComponent<Label>());
    o->AddComponent<Unrelated>();
    made.push_back(o->AddComponent<Round>());
  }
  EXPECT_EQ(AsComponents(world.FindComponentsOfType<Shape>()), made);
  EXPECT_EQ(world.FindComponentOfType<Shape>(), made[0]);
  EXPECT_EQ(world.FindComponentOfType<Round>(), made[1]);

  engine::Destroy(&made[0]->gameObject());
  // made[3] sits on the second object, so made[2] drops out with it; only the third object's pair
  // remains.
  made[3]->gameObject().SetActive(false);
  const std::vector<engine::Component*> left{made[4], made[5]};
  EXPECT_EQ(AsComponents(world.FindComponentsOfType<Shape>()), left) << "destroyed reads missing at once";
  EXPECT_EQ(world.FindComponentOfType<Shape>(), made[4]);
  EXPECT_EQ(world.FindComponentsOfType<Shape>(true).size(), 4u) << "the inactive object counts when asked";
  world.FlushDestroyed();
  EXPECT_EQ(AsComponents(world.FindComponentsOfType<Shape>()), left);
  EXPECT_EQ(world.FindComponentsOfType<Named>().size(), 1u);
}
