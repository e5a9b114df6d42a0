/*
 * Moves the object to a random point on a randomly chosen stretch.
 */
#include "game/hazards/Thorn.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

void Thorn::Reflect(engine::TypeBuilder& t) { t.Operation("ChangePosition", &Thorn::ChangePosition); }

engine::Vec3 Thorn::SpawnRange::CalculatePos() const { return {engine::Random::Range(xstart, xend), y, 0}; }

// Switched off during the move, so activation code runs again at the new place.
void Thorn::ChangePosition() {
  gameObject().SetActive(false);
  const SpawnRange& range = positions[engine::Random::Range(0, static_cast<int>(positions.size()))];
  transform().SetPosition(range.CalculatePos());
  gameObject().SetActive(true);
}
