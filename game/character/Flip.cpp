/*
 * Compares a body's horizontal velocity with the current facing each frame and mirrors the object
 * when they disagree. The body must be assigned before OnCreate, which does not search for one.
 */
#include "game/character/Flip.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::Aerowisp::Character {

void Flip::Reflect(engine::TypeBuilder& t) {
  t.Field("lookingRight", &Flip::lookingRight).Field("rigidbody", &Flip::rigidbody);
}

void Flip::OnCreate() {
  if (rigidbody) return;
  engine::Log::Error("Flip on " + gameObject().name() + " found no physics body");
  engine::Destroy(this);
}

void Flip::OnFrame() {
  if (!rigidbody) return;
  const float vx = rigidbody->velocity().x;
  // Zero velocity meets neither condition, so a body at rest keeps its last facing.
  if ((vx < 0 && lookingRight) || (vx > 0 && !lookingRight)) {
    lookingRight = !lookingRight;
    engine::Vec3 scale = transform().localScale();
    scale.x = -scale.x;
    transform().SetLocalScale(scale);
  }
}

}  // namespace TavrelGames::Aerowisp::Character
