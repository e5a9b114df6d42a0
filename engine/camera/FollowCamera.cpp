/*
 * Keeps the followed position in base_, apart from the noise added on top, so damping works from
 * base_ and not from the shaken transform. OnStart places base_ through SnapToTarget; afterwards
 * OnLateFrame eases it towards the goal, confines it, and writes base_ plus noise to the
 * transform, overwriting the rotation as well.
 */
#include "engine/camera/FollowCamera.h"

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/FieldCodec.h"
#include "engine/time/Time.h"

namespace engine {

void FollowCamera::Reflect(TypeBuilder& t) {
  t.Field("target", &FollowCamera::target)
      .Field("offset", &FollowCamera::offset)
      .Field("dampingSeconds", &FollowCamera::dampingSeconds)
      .Field("confine", &FollowCamera::confine)
      .Field("boundsMin", &FollowCamera::boundsMin)
      .Field("boundsMax", &FollowCamera::boundsMax)
      .Field("viewHalfSize", &FollowCamera::viewHalfSize);
}

CameraNoise* FollowCamera::noise() const { return GetComponent<CameraNoise>(); }

Vec2 FollowCamera::ViewHalfSize() const {
  const Camera* camera = GetComponent<Camera>();
  const RenderModule* render = RenderModule::Current();
  if (!camera || !render || render->canvasHeight() <= 0) return viewHalfSize;
  return camera->ViewHalfSize(render->canvasWidth(), render->canvasHeight());
}

Vec2 FollowCamera::Confined(Vec2 p) const {
  if (!confine) return p;
  auto axis = [](float v, float lo, float hi, float half) {
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;  // bounds smaller than the view: centre
    // With bounds 0 to 20 and a half view of 8, the centre may move from 8 to 12, so the view's
    // edges stop at 0 and 20.
    return Clamp(v, lo + half, hi - half);
  };
  const Vec2 half = ViewHalfSize();
  return {axis(p.x, boundsMin.x, boundsMax.x, half.x), axis(p.y, boundsMin.y, boundsMax.y, half.y)};
}

void FollowCamera::OnStart() { SnapToTarget(); }

void FollowCamera::SnapToTarget() {
  base_ = target ? target->transform().position().xy() + offset : transform().position().xy();
  base_ = Confined(base_);
  placed_ = true;
}

void FollowCamera::OnLateFrame() {
  if (!placed_) SnapToTarget();
  const float dt = Time::DeltaTime();
  if (GameObject* t = target.get()) {
    const Vec2 goal = t->transform().position().xy() + offset;
    // The exponential makes the easing independent of frame rate: with 0.3 s damping, one 0.3 s
    // step and two 0.15 s steps both leave about 37 % of the gap to a still goal. Zero damping
    // takes 1, avoiding the division.
    const float k = dampingSeconds > 0 ? 1 - std::exp(-dt / dampingSeconds) : 1;
    base_ = base_ + (goal - base_) * k;
  }
  base_ = Confined(base_);
  Vec2 p = base_;
  float rot = 0;
  if (CameraNoise* n = noise()) {
    n->Advance(dt);
    p += n->PositionOffset();
    rot = n->RotationOffset();
  }
  transform().SetPosition(p);
  transform().SetRotation(rot);
}

}  // namespace engine
