#pragma once
// An input source that plays like a person: it reads the scene, flies to a
// creature's side, turns to face it and holds "Fire" while it is in line.
// Deterministic for a given seed (it draws from the shared random generator).
// When the score has not moved for a while (a creature out of reach, its shots passing
// overhead), the creature it chases is left alone for a time, so the bot never settles
// into a stand-off.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "game/character/Health.h"

namespace TavrelGames::Aerowisp::Bot {

class PlayerBot : public engine::InputSource {
 public:
  void Update(float unscaledSeconds) override;
  engine::InputValues Read() const override { return values_; }

  // Units to the side of the target the bot keeps.
  float standOffDistance = 4;
  // Largest height difference at which it fires.
  float fireHeightTolerance = 1.2f;
  // Seconds of chasing without the score moving before the bot turns elsewhere, and how
  // long it then leaves that creature alone.
  float giveUpSeconds = 15;
  float leaveAloneSeconds = 30;

 private:
  void Wander(engine::Vec2 position);
  // Notes whether the score moved; when it has not for long, gives up on the target.
  void TrackProgress(Character::Health& target, float seconds);
  bool LeftAlone(const Character::Health& creature) const;

  struct LeftAloneEntry {
    engine::Ref<Character::Health> creature;
    float secondsLeft;
  };

  engine::InputValues values_;
  engine::Vec2 lastPosition_;
  float stuckSeconds_ = 0;
  float detourSeconds_ = 0;
  engine::Vec2 detour_;
  int64_t lastScore_ = 0;
  float withoutProgressSeconds_ = 0;
  std::vector<LeftAloneEntry> leftAlone_;
};

}  // namespace TavrelGames::Aerowisp::Bot
