/*
 * Moves an object sideways from player 0's input once per frame, then turns it, updates its
 * animator and passes on the fire button.
 */
#include "tools/demo/DemoMover.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"

namespace demo {

void DemoMover::Reflect(engine::TypeBuilder& t) {
  t.Field("speed", &DemoMover::speed).Field("minX", &DemoMover::minX).Field("maxX", &DemoMover::maxX);
}

void DemoMover::OnFrame() {
  const engine::InputPlayer& player = engine::Input::Player(0);
  const engine::Vec2 move = player.GetAxisPair("MoveHorizontal", "MoveVertical");
  engine::Transform& t = transform();
  engine::Vec3 p = t.localPosition();
  // From 17.9 at full deflection, speed 4 and 1/30 s, x would reach 18.03 and is held at 18.
  p.x = engine::Clamp(p.x + move.x * speed * engine::Time::DeltaTime(), minX, maxX);
  t.SetLocalPosition(p);
  if (move.x != 0) {
    engine::Vec3 scale = t.localScale();
    // fabs first, so holding left doesn't flip the sign every frame.
    scale.x = move.x < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.SetLocalScale(scale);
  }
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Moving", std::fabs(move.x) > 0.1f);
  if (player.GetButtonDown("Fire")) gameObject().CallOperation("Play");
}

}  // namespace demo
