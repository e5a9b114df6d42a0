#pragma once
// An input source that plays like a newcomer in a hurry: it holds right and fire all
// the time, and where a wall stops it, it climbs along it (or, when that leads nowhere,
// sinks) until the way right is free again. It looks at nothing but its own progress,
// so it shows what a level gives a player who just flies through it.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace TavrelGames::Aerowisp::Bot {

class FlyThroughBot : public engine::InputSource {
 public:
  void Update(float unscaledSeconds) override;
  engine::InputValues Read() const override { return values_; }

  // Seconds without getting further right before it turns up or down, and how long one
  // such turn lasts.
  float blockedSeconds = 0.4f;
  float turnSeconds = 1.2f;

 private:
  engine::InputValues values_;
  float furthestX_ = -1e9f;
  float withoutProgress_ = 0;
  float turnLeft_ = 0;
  float vertical_ = 1;  // the way of the current turn: up first
};

}  // namespace TavrelGames::Aerowisp::Bot
