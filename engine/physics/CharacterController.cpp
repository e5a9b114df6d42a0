/*
 * Moves an object by casting rays from its collider's bounds, first along x and then along y, and
 * cutting the displacement down to the nearest hit. Each Move clears the collision flags and sets
 * them only on an axis it travels along, so a move without y never reports ground. Without a
 * physics module the full displacement is applied.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace engine {

void CharacterController::Reflect(TypeBuilder& t) {
  t.Field("skinWidth", &CharacterController::skinWidth)
      .Field("horizontalRayCount", &CharacterController::horizontalRayCount)
      .Field("verticalRayCount", &CharacterController::verticalRayCount)
      .Field("platformMask", &CharacterController::platformMask);
}

// A box collider is preferred to a circle; with neither, the bounds shrink to the object's
// position. Rotation is not taken into account.
bool CharacterController::Bounds(Vec2& center, Vec2& half) const {
  const Transform& t = transform();
  const Vec3 s = t.lossyScale();
  const Vec2 p = t.position().xy();
  if (auto* box = GetComponent<BoxCollider>()) {
    center = p + Vec2{box->offset().x * s.x, box->offset().y * s.y};
    half = Vec2{box->size().x * std::fabs(s.x), box->size().y * std::fabs(s.y)} * 0.5f;
    return true;
  }
  if (auto* circle = GetComponent<CircleCollider>()) {
    center = p + Vec2{circle->offset().x * s.x, circle->offset().y * s.y};
    const float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    half = {r, r};
    return true;
  }
  center = p;
  half = {};
  return true;
}

void CharacterController::Move(Vec2 d) {
  state_ = {};
  PhysicsModule* physics = PhysicsModule::Current();
  Vec2 center, half;
  Bounds(center, half);
  if (physics) {
    // The outer max keeps the upper limit at 0.001 or more, since std::clamp needs its limits in
    // order even when the bounds have no size.
    const float skin = std::clamp(skinWidth, 0.001f, std::max(0.001f, std::min(half.x, half.y)));
    const Vec2 inner{std::max(0.0f, half.x - skin), std::max(0.0f, half.y - skin)};
    // At least two rays, as the spacing below divides by the count less one.
    const int hRays = std::clamp(horizontalRayCount, 2, 20);
    const int vRays = std::clamp(verticalRayCount, 2, 20);
    GameObject* self = &gameObject();
    // Horizontal first, then vertical from the new x, so the move slides along what it meets.
    if (d.x != 0) {
      const float dir = d.x > 0 ? 1.0f : -1.0f;
      // Rays start one skin inside the edge, so the skin is added here and taken off again after
      // the loop: with d.x 1 and skin 0.02, a hit at 0.32 leaves a move of 0.3. Each hit shortens
      // the later rays, so the last hit is the nearest.
      float length = std::fabs(d.x) + skin;
      for (int i = 0; i < hRays; ++i) {
        const float y = center.y - inner.y + (2 * inner.y) * i / (hRays - 1);
        const Vec2 origin{center.x + dir * inner.x, y};
        if (auto hit = physics->Raycast(origin, {dir, 0}, length, platformMask, true, self)) {
          length = hit->distance;
          (dir > 0 ? state_.right : state_.left) = true;
        }
      }
      d.x = dir * std::max(0.0f, length - skin);
    }
    if (d.y != 0) {
      const float dir = d.y > 0 ? 1.0f : -1.0f;
      float length = std::fabs(d.y) + skin;
      for (int i = 0; i < vRays; ++i) {
        const float x = center.x + d.x - inner.x + (2 * inner.x) * i / (vRays - 1);
        const Vec2 origin{x, center.y + dir * inner.y};
        if (auto hit = physics->Raycast(origin, {0, dir}, length, platformMask, true, self)) {
          length = hit->distance;
          (dir > 0 ? state_.above : state_.below) = true;
        }
      }
      d.y = dir * std::max(0.0f, length - skin);
    }
  }
  last_ = d;
  const Vec2 target = transform().position().xy() + d;
  if (auto* body = GetComponent<Rigidbody>()) body->Teleport(target);
  else transform().SetPosition(target);
}

}  // namespace engine
