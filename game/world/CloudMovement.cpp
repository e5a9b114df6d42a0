/*
 * Drifts a cloud every frame, while a slower repeating check, started in OnStart, decides when it
 * wraps around. A wrap may also draw a new speed.
 */
#include "game/world/CloudMovement.h"

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void CloudMovement::Reflect(engine::TypeBuilder& t) {
  t.Field("xStartCoordinate", &CloudMovement::xStartCoordinate)
      .Field("xEndPosition", &CloudMovement::xEndPosition)
      .Field("movementSpeed", &CloudMovement::movementSpeed)
      .Field("randomizeSpeed", &CloudMovement::randomizeSpeed)
      .Field("minSpeed", &CloudMovement::minSpeed)
      .Field("maxSpeed", &CloudMovement::maxSpeed)
      .Operation("CheckPosition", &CloudMovement::CheckPosition);
}

void CloudMovement::OnCreate() {
  if (randomizeSpeed) DrawSpeed();
}

// The interval is drawn once per cloud, so clouds check at different times. Between checks a cloud
// can overshoot: at speed 2 and a 6 second interval, by up to about 12 units.
void CloudMovement::OnStart() { CallRepeating("CheckPosition", 0, engine::Random::Range(2.0f, 6.0f)); }

void CloudMovement::OnFrame() {
  // Own axis: turned with the cloud, not flipped by its scale.
  const engine::Vec2 along = engine::Rotate(engine::Vec2{1, 0}, transform().rotation());
  transform().Translate(engine::Vec3(along * (movementSpeed * engine::Time::DeltaTime())));
}

void CloudMovement::CheckPosition() {
  const engine::Vec3 p = transform().position();
  // Tests for passing the end towards positive x; height and depth survive the return.
  if (p.x <= xEndPosition) return;
  if (randomizeSpeed) DrawSpeed();
  transform().SetPosition(engine::Vec3{xStartCoordinate, p.y, p.z});
}

void CloudMovement::DrawSpeed() { movementSpeed = engine::Random::Range(minSpeed, maxSpeed); }
