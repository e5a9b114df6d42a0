// Scene data reaches the bodies' and colliders' fields under their published names.

#include "PhysicsTestScene.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/scene/SceneData.h"

using namespace engine;

namespace {

class SceneFieldsTest : public aw_test::PhysicsScene {};

TEST_F(SceneFieldsTest, BodyAndColliderFieldsLoadByName) {
  // The component types go into the registry before the scene is parsed and instantiated, because
  // the data names them only by strings such as "Engine.Physics.Rigidbody".
  RegisterPhysicsTypes(TypeRegistry::Global());
  auto data = SceneData::Parse(R"({"objects": [{"id": 1, "name": "Bullet", "components": [
      {"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0.25,
        "freezeRotation": true, "simulated": false}},
      {"type": "Engine.Physics.BoxCollider", "fields": {"size": [2, 3], "offset": [0.5, -1], "isTrigger": true}},
      {"type": "Engine.Physics.CircleCollider", "fields": {"radius": 0.75}}]}]})",
                               "fields.json");
  // The data lists one object, so the first entry is Bullet with its three components.
  GameObject* o = Instantiate(engine.world(), *data)[0];
  const auto* rb = o->GetComponent<Rigidbody>();
  // The enum travels as its number: 1 in the data has to arrive as Kinematic.
  EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
  // 0.25, 0.5 and 0.75 are exact in binary floating point, so plain equality needs no tolerance.
  EXPECT_EQ(rb->gravityScale(), 0.25f);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_FALSE(rb->simulated());
  const auto* box = o->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), (Vec2{2, 3}));
  EXPECT_EQ(box->offset(), (Vec2{0.5f, -1}));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(o->GetComponent<CircleCollider>()->radius(), 0.75f);
}

}  // namespace
