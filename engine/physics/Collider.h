#pragma once
// The base of every collider. A collider's shapes are given in its object's local space
// (before scale); the physics module places them on the body. Fixtures exist only while
// the collider is enabled on an active object and its body is simulated; the module
// checks this before every step, so switching a collider off ends its contacts there.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsModule;
class Rigidbody;

// One primitive of a collider, in its object's local space (units, degrees).
struct ColliderShape {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vec2 center;
  Vec2 halfSize;       // Box
  float radius = 0;    // Circle
};

class Collider : public Component {
 public:
  static void Reflect(TypeBuilder& t);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // The body this collider moves with (nullptr: a static collider of its own).
  Rigidbody* attachedRigidbody() const;
  // Asks the module to rebuild the fixtures before the next step or query.
  void MarkShapeDirty();

  // The shapes of this collider (offset included), in local units before scale.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;
  // Polled before every step: true asks for a rebuild (shapes that follow other data).
  virtual bool ShapeOutdated() { return false; }

  // Scene data, with "isTrigger" and "offset" (private below).
  float friction = 0.4f;
  float bounciness = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsModule;
  bool isTrigger_ = false;
  Vec2 offset_;        // units, local to the object
  uint32_t colliderId_ = 0;  // handle into the physics module
  PhysicsModule* module_ = nullptr;
};

}  // namespace engine
