#pragma once
// What a contact notification tells a component about the other side.
// Valid only during the call: keep a Ref, never the pointers.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;       // the other collider
  GameObject* gameObject = nullptr;   // the other collider's object
  Rigidbody* rigidbody = nullptr;     // the other collider's body, nullptr for a bodiless (static) collider
  Collider* otherCollider = nullptr;  // this side's collider
  Vec2 point;                         // world units; a contact point, or the other's position when unknown
  Vec2 normal;                        // unit, from this side towards the other; zero when unknown

  const std::string& tag() const { return gameObject->tag(); }
  bool CompareTag(std::string_view t) const { return gameObject->CompareTag(t); }
  Transform& transform() const { return gameObject->transform(); }
  template <class T> T* GetComponent() const { return gameObject->GetComponent<T>(); }
};

}  // namespace engine
