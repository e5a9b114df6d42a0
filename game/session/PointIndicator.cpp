/*
 * Puts the points label at a world position, then lets OnFrame move it and hide it again. After
 * OnCreate both canvas references lead to the same object, one used for placement and one for
 * switching it on and off.
 */
#include "game/session/PointIndicator.h"

#include <cmath>
#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void PointIndicator::Reflect(engine::TypeBuilder& t) {
  t.Field("canvasPlacement", &PointIndicator::canvasPlacement)
      .Field("pointstext", &PointIndicator::pointstext)
      .Field("timer", &PointIndicator::timer);
}

void PointIndicator::OnCreate() { canvasObject = canvasPlacement; }

void PointIndicator::ShowPoints(int32_t amount, engine::Vec3 position, float scale) {
  if (engine::UiText* label = pointstext.get()) label->text = std::to_string(amount);
  engine::GameObject* display = canvasPlacement.get();
  if (!display) return;
  display->transform().SetPosition(position);
  display->transform().SetLocalScale({scale, 1, 1});
  if (engine::GameObject* shown = canvasObject.get()) shown->SetActive(true);
}

void PointIndicator::OnFrame() {
  const float dt = engine::Time::DeltaTime();
  timer += dt;
  if (timer >= maxTime) {
    Hide();
    return;
  }
  if (engine::GameObject* display = canvasPlacement.get()) {
    // Own axes: turned with the display but not mirrored by its scale.
    const float radians = display->transform().rotation() * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // A step of dt along both own axes, turned by the rotation: at 0 degrees x and y each gain dt,
    // at 90 degrees x loses dt while y gains it.
    display->transform().Translate({dt * (c - s), dt * (s + c), dt});
  }
}

// Clears the timer too, so an indicator that is switched on again counts from 0.
void PointIndicator::OnDeactivate() { Hide(); }

void PointIndicator::Hide() {
  timer = 0;
  if (engine::GameObject* shown = canvasObject.get()) shown->SetActive(false);
}
