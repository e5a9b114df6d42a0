/*
 * Drives objects and Probe components through creation, activation, frames and destruction, and
 * reads the outcome from Journal, a shared list of "label:Event" entries. Each test makes its own
 * engine, and several count on an empty Journal at their start or clear it before the step they
 * examine. Template copies are checked for their activation and for references that stay within
 * the copy. The last tests leave the Journal aside and check positions and rotations through
 * turned and mirrored parents.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/scene/SceneData.h"

using testing_support::Journal;
using testing_support::Probe;
using Strings = std::vector<std::string>;

namespace {

// The label is set only after AddComponent returns, so an event logged during that call would not
// carry it. Tests that compare labelled Create entries therefore use detached objects or
// templates.
Probe* AddProbe(engine::GameObject* o, const std::string& label) {
  auto* p = o->AddComponent<Probe>();
  p->label = label;
  return p;
}

}  // namespace

TEST(Lifecycle, ParentActivationReachesOnlyChildrenThatAreActiveThemselves) {
  engine::Engine engine(testing_support::TestConfig());
  auto& world = engine.world();
  // The tree is built detached and adopted only when its flags and labels are in place, so that no
  // event comes before them.
  auto* parent = world.CreateDetached("Parent");
  auto* awake = world.CreateDetached("Awake", parent);
  auto* asleep = world.CreateDetached("Asleep", parent);
  auto* grandchild = world.CreateDetached("Grandchild", awake);
  parent->SetActive(false);
  asleep->SetActive(false);
  AddProbe(parent, "parent");
  AddProbe(awake, "awake");
  AddProbe(asleep, "asleep");
  AddProbe(grandchild, "grand");
  world.Adopt(parent);
  EXPECT_TRUE(Journal().empty()) << "nothing is created while the parent is inactive";

  parent->SetActive(true);
  // Activation goes parent first, and each object gets Create and then Activate before its
  // children are visited. Start is absent because it waits for the next frame.
  EXPECT_EQ(Journal(), (Strings{"parent:Create", "parent:Activate", "awake:Create", "awake:Activate",
                                "grand:Create", "grand:Activate"}));
  EXPECT_FALSE(asleep->activeInHierarchy());

  Journal().clear();
  engine.StepFrames(1);
  EXPECT_EQ(Journal(), (Strings{"parent:Start", "awake:Start", "grand:Start"}));

  Journal().clear();
  parent->SetActive(false);
  EXPECT_EQ(Journal(), (Strings{"parent:Deactivate", "awake:Deactivate", "grand:Deactivate"}));

  Journal().clear();
  asleep->SetActive(true);  // parent still off: deferred
  parent->SetActive(true);
  engine.StepFrames(1);
  // Asleep follows Grandchild because the walk is depth first: Awake's whole subtree comes before
  // its sibling. The other three were created and started earlier, so they only get Activate.
  EXPECT_EQ(Journal(), (Strings{"parent:Activate", "awake:Activate", "grand:Activate", "asleep:Create",
                                "asleep:Activate", "asleep:Start"}))
      << "created once, started once, and only the late child starts";
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndHandlesReadMissing) {
  engine::Engine engine(testing_support::TestConfig());
  auto* object = engine.world().CreateObject("Doomed");
  auto* child = engine.world().CreateObject("Child", object);
  engine::Ref<engine::GameObject> objectRef(object);
  engine::Ref<Probe> probeRef(AddProbe(child, "child"));
  engine.StepFrames(1);
  engine::Destroy(object);
  EXPECT_FALSE(objectRef) << "missing from the call on";
  EXPECT_FALSE(probeRef);
  // The raw pointers can still be used here because the objects are released only during the next
  // step; after that step they must not be touched.
  EXPECT_EQ(child->GetComponent<Probe>(), nullptr) << "lookups skip it from the call on";
  EXPECT_EQ(object->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(engine.world().FindComponentOfType<Probe>(true), nullptr);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "child:Destroy"), 0) << "not yet destroyed";

  engine.StepFrames(1);
  EXPECT_EQ(Journal().back(), "child:Destroy");
  // Destroying an active object deactivates it first, so the journal ends with the Deactivate and
  // Destroy pair. The child was never passed to Destroy itself; it goes with its parent.
  EXPECT_EQ(Journal()[Journal().size() - 2], "child:Deactivate");
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST(Lifecycle, ObjectsDestroyedInTheSameFrameAllLeaveAndTheRestPlaysOn) {
  engine::Engine engine(testing_support::TestConfig());
  auto& world = engine.world();
  auto* survivor = AddProbe(world.CreateObject("Survivor"), "survivor");
  std::vector<engine::GameObject*> roots;
  for (int i = 0; i < 5; ++i) {
    roots.push_back(world.CreateObject("Root" + std::to_string(i)));
    AddProbe(roots.back(), "root" + std::to_string(i));
  }
  auto* child = world.CreateObject("Child", roots[2]);
  AddProbe(child, "child");
  AddProbe(world.CreateObject("Grandchild", child), "grand");
  engine.StepFrames(1);

  Journal().clear();
  // The child is now due twice, by itself and through roots[2]; the counts below require a single
  // Destroy all the same.
  engine::Destroy(child);  // queued before its parent
  for (engine::GameObject* root : roots) engine::Destroy(root);
  engine.StepFrames(1);

  for (const char* label : {"root0", "root1", "root2", "root3", "root4", "child", "grand"})
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string(label) + ":Destroy"), 1) << label;
  // The counts above matter here: if "grand:Destroy" were missing, find would return the end and
  // this comparison would still pass.
  EXPECT_LT(std::find(Journal().begin(), Journal().end(), "child:Destroy"),
            std::find(Journal().begin(), Journal().end(), "grand:Destroy"))
      << "deepest last";
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(world.FindComponentsOfType<Probe>(true), (std::vector<Probe*>{survivor}));
  // The survivor has already had frames, so only the growth is compared: one for each frame
  // stepped.
  const int frames = survivor->count;
  engine.StepFrames(2);
  EXPECT_EQ(survivor->count, frames + 2) << "the survivor still gets its frames";
}

TEST(Lifecycle, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
  engine::Engine engine(testing_support::TestConfig());
  auto* object = engine.world().CreateObject("Object");
  Probe* probe = AddProbe(object, "p");
  // Disabled before the first step, so Start has not run yet. It runs once after enabling, and the
  // frame in which it does already counts: two steps give a count of 2.
  probe->SetEnabled(false);
  engine.StepFrames(3);
  EXPECT_EQ(probe->count, 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p:Start"), 0);
  probe->SetEnabled(true);
  engine.StepFrames(2);
  EXPECT_EQ(probe->count, 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "p:Start"), 1);
}

TEST(Lifecycle, TemplatesInstantiateActiveOrInactiveAsTheyAreWritten) {
  engine::Engine engine(testing_support::TestConfig());
  auto& world = engine.world();

  auto* pair = engine::TemplateRef::Load("Prefabs/Pair").Instantiate(world, {3, 4, 0});
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(pair->activeInHierarchy());
  EXPECT_EQ(pair->transform().position(), (engine::Vec3{3, 4, 0}));
  // No frame has been stepped, so Create and Activate must both run inside Instantiate, the root
  // before its inner object.
  EXPECT_EQ(Journal(), (Strings{"root:Create", "root:Activate", "inner:Create", "inner:Activate"}));

  Journal().clear();
  auto* dormant = engine::TemplateRef::Load("Prefabs/Dormant").Instantiate(world);
  ASSERT_NE(dormant, nullptr);
  EXPECT_FALSE(dormant->activeInHierarchy());
  EXPECT_TRUE(Journal().empty()) << "an inactive copy is created on its first activation";
  dormant->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"dormant:Create", "dormant:Activate"}));
}

TEST(Lifecycle, TemplateCopiesReferToTheirOwnInnerObjects) {
  engine::Engine engine(testing_support::TestConfig());
  auto& world = engine.world();
  auto pairTemplate = engine::TemplateRef::Load("Prefabs/Pair");
  auto* first = pairTemplate.Instantiate(world, {});
  auto* second = pairTemplate.Instantiate(world, {});
  // References in a template must be redirected to the objects of each copy. Two copies are needed
  // to see it: a shared reference would make one root point at the other's Inner. The inner Probe
  // points back at its root, so both directions are covered.
  for (auto* copy : {first, second}) {
    auto* root = copy->GetComponent<Probe>();
    auto* inner = copy->FindChild("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(root->target.get(), inner);
    EXPECT_EQ(root->partner.get(), inner->GetComponent<Probe>());
    EXPECT_EQ(inner->GetComponent<Probe>()->target.get(), copy);
  }
  EXPECT_NE(first->FindChild("Inner"), second->FindChild("Inner"));
}

TEST(Lifecycle, TransformComposesThroughParents) {
  engine::Engine engine(testing_support::TestConfig());
  auto* parent = engine.world().CreateObject("Parent");
  auto* child = engine.world().CreateObject("Child", parent);
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({-1, 1, 1});
  child->transform().SetLocalPosition({2, 0, 0});
  // A point is scaled, then turned, then moved: (2, 0) becomes (-2, 0) by the mirror, (0, -2) by
  // the quarter turn and (10, -2) by the parent's position.
  const auto p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, -2, 1e-4);
  // Setting a world position has to undo the same steps in reverse: the origin becomes (-10, 0),
  // then (0, 10) once turned back, and the mirror leaves that as it is.
  child->transform().SetPosition(engine::Vec3{0, 0, 0});
  const auto back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  EXPECT_NEAR(parent->transform().right().y, -1, 1e-4) << "turned a quarter, then mirrored by the negative x scale";
}

// What is drawn and collided (rotation, right) must agree with where points go.
TEST(Lifecycle, AChildTurnsTheOtherWayInsideAMirroredParent) {
  engine::Engine engine(testing_support::TestConfig());
  auto* parent = engine.world().CreateObject("Parent");
  auto* child = engine.world().CreateObject("Child", parent);
  child->transform().SetLocalRotation(30);
  // One negative axis reverses the child's sense of turning; in the last case two of them amount
  // to a half turn, which does not.
  const struct {
    engine::Vec3 parentScale;
    float parentRotation;
  } cases[] = {{{1, 1, 1}, 0}, {{-1, 1, 1}, 0}, {{-1, 1, 1}, 45}, {{1, -1, 1}, 10}, {{-1, -1, 1}, 20}};
  for (const auto& c : cases) {
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalRotation(c.parentRotation);
    const engine::Transform& t = child->transform();
    // Subtracting the position leaves only the direction. Its length stays 1 because the scales
    // are all 1 or -1, so it can be compared with right() directly. In the second case the 30
    // degree axis (0.866, 0.5) becomes (-0.866, 0.5).
    const engine::Vec3 along = t.TransformPoint({1, 0, 0}) - t.position();
    EXPECT_NEAR(t.right().x, along.x, 1e-4) << c.parentScale.x << "," << c.parentScale.y << " " << c.parentRotation;
    EXPECT_NEAR(t.right().y, along.y, 1e-4) << c.parentScale.x << "," << c.parentScale.y << " " << c.parentRotation;
    // The setter must undo the mirroring that the getter applied. The local 30 degrees this keeps
    // are also what the next case starts from.
    child->transform().SetRotation(t.rotation());
    EXPECT_NEAR(t.localRotation(), 30, 1e-4) << "setting the world rotation it has changes nothing";
  }
}
