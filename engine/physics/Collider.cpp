/*
 * Keeps a collider registered with the physics module from creation to destruction, through a slot
 * number rather than a pointer into the tables. Changes to the trigger flag or offset only mark
 * that record dirty, and the fixtures are rebuilt at the module's next sync. Without a running
 * module the slot stays 0 and no table is touched.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

void Collider::Reflect(TypeBuilder& t) {
  t.Field("isTrigger", &Collider::isTrigger_)
      .Field("offset", &Collider::offset_)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}

Collider::~Collider() = default;

void Collider::OnCreate() {
  module_ = PhysicsModule::Current();
  if (!module_) {
    Log::Warning("Collider on \"" + gameObject().name() + "\": no physics module is running; it touches nothing.");
    return;
  }
  colliderId_ = module_->impl().AddCollider(this);
}

// The module may be gone before this collider is, so its pointer is followed only while it is
// still the current one.
void Collider::OnDestroy() {
  if (module_ && colliderId_ && PhysicsModule::Current() == module_) module_->impl().RemoveCollider(colliderId_);
  colliderId_ = 0;
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  if (module_ && colliderId_) module_->impl().colliders[colliderId_].dirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  // The record holds until a body is added; then it is looked up until the next sync.
  if (module_ && colliderId_ && module_->impl().bodiesAdded == module_->impl().bodiesAttached) {
    // Body slot 0 means not attached yet; the hierarchy is searched instead.
    const ColliderRecord& r = module_->impl().colliders[colliderId_];
    if (r.body) return r.body == r.ownBody ? nullptr : module_->impl().bodies[r.body].rigidbody;
  }
  return gameObject().GetComponentInParent<Rigidbody>();
}

}  // namespace engine
