#pragma once
// Watches the living creatures from frame to frame and counts, by kind (the name of
// the template a copy came from): the three-second spans of a creature's life in which
// its own behaviour meant to move it, how many of those it ended where it began (stuck
// against a wall, marching on the spot), and how many creatures died.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/enemy/EnemyHealth.h"

namespace TavrelGames::Aerowisp::Bot {

struct CreatureCounts {
  int64_t movableWindows = 0;
  int64_t inPlaceWindows = 0;
  int64_t kills = 0;
  // The part of the movable spans spent in place, 0 to 1 (0 without any).
  double InPlaceShare() const { return movableWindows ? double(inPlaceWindows) / double(movableWindows) : 0; }
};

class CreatureTally {
 public:
  static constexpr float kWindowSeconds = 3;
  // A span whose positions all lie in a square this wide was spent in place.
  static constexpr float kInPlaceUnits = 0.5f;

  // Once per frame, with the frame's scaled duration.
  void Observe(float seconds);
  const std::map<std::string, CreatureCounts>& counts() const { return counts_; }

 private:
  struct Watch {
    engine::Ref<Character::Enemy::EnemyHealth> creature;
    float seconds = 0;         // into the current span
    float movingSeconds = 0;   // of those, the ones its behaviour meant to move it
    engine::Vec2 low, high;    // the span's positions
  };
  void EndSpan(Watch& watch, CreatureCounts& kind);

  std::vector<Watch> alive_;  // the creatures alive in the previous frame
  std::map<std::string, CreatureCounts> counts_;
};

}  // namespace TavrelGames::Aerowisp::Bot
