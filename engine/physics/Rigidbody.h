#pragma once
// A physics body on an object. Colliders on the object and on its children (down to
// the next body) belong to it; a collider without a body in its parents is static.
// The body writes its position and rotation to the object's transform after every
// step; moving the transform by hand teleports the body at the next step.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsModule;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Physics.Rigidbody";
  static void Reflect(TypeBuilder& t);
  ~Rigidbody() override;

  BodyType bodyType() const { return bodyType_; }
  void SetBodyType(BodyType type);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Off takes the body out of all contacts at once (end notifications follow in the next
  // delivery) and stops its motion; on puts it back.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  Vec2 velocity() const;               // units per second
  void SetVelocity(Vec2 unitsPerSecond);
  float angularVelocity() const;       // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 position() const;               // the body's world position (units)
  // A kinematic move: the body arrives at `worldPosition` at the end of the next step,
  // sweeping on the way (it meets what lies in between).
  void MovePosition(Vec2 worldPosition);
  void MoveRotation(float worldDegrees);
  // Puts the body and its object at `worldPosition` at once (no sweep; queries see it).
  void Teleport(Vec2 worldPosition);
  void AddForce(Vec2 newtons);
  void AddImpulse(Vec2 newtonSeconds);

  // Scene-data fields (the defaults of a new body); the four private ones below are
  // scene data too, under their names without the underscore.
  float linearDamping = 0;     // 1/s
  float mass = 1;              // kg, spread over the colliders by area

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsModule;
  bool Refused(Vec2 v, const char* what) const;  // true (with an error) when v is not finite
  BodyType bodyType_ = BodyType::Dynamic;
  float gravityScale_ = 1;     // times the world gravity
  bool freezeRotation_ = false;
  bool simulated_ = true;
  uint32_t bodyId_ = 0;        // handle into the physics module (0: none yet)
  PhysicsModule* module_ = nullptr;
};

}  // namespace engine
