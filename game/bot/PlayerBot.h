#pragma once
// An input source that plays like a person: it reads the scene, flies to a
// creature's side, turns to face it and holds "Fire" while it is in line.
// Deterministic for a given seed (it draws from the shared random generator).

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace TavrelGames::Aerowisp::Bot {

class PlayerBot : public engine::InputSource {
 public:
  void Update(float unscaledSeconds) override;
  engine::InputValues Read() const override { return values_; }

  // Units to the side of the target the bot keeps.
  float standOffDistance = 4;
  // Largest height difference at which it fires.
  float fireHeightTolerance = 1.2f;

 private:
  void Wander(engine::Vec2 position);

  engine::InputValues values_;
  engine::Vec2 lastPosition_;
  float stuckSeconds_ = 0;
  float detourSeconds_ = 0;
  engine::Vec2 detour_;
};

}  // namespace TavrelGames::Aerowisp::Bot
