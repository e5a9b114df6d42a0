#pragma once
// Counts, by kind, the pick-ups that appear in the level and those the player
// collects, by watching the collectables from frame to frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/items/DropableItem.h"

namespace TavrelGames::Aerowisp::Bot {

struct PickUpCounts {
  int64_t dropped = 0;
  int64_t collected = 0;
};

class PickUpTally {
 public:
  // Once per frame, after the frame's contacts.
  void Observe();
  // By the collectable's tag ("CoinPickUp", "HealthPickUp", ...).
  const std::map<std::string, PickUpCounts>& counts() const { return counts_; }

 private:
  struct Seen {
    engine::Ref<Items::DropableItem> item;
    bool collected;
  };
  std::vector<Seen> lastFrame_;  // the collectables active in the previous frame
  std::map<std::string, PickUpCounts> counts_;
};

}  // namespace TavrelGames::Aerowisp::Bot
