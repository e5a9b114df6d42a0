/*
 * Counts drops and collections by comparing the items in the world with those of the previous
 * call, so an item that comes and goes between two calls is missed.
 */
#include "game/bot/PickUpTally.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace TavrelGames::Aerowisp::Bot {

void PickUpTally::Observe() {
  std::vector<Seen> now;
  for (Items::DropableItem* item : engine::World::Current().FindComponentsOfType<Items::DropableItem>()) {
    const auto before = std::find_if(lastFrame_.begin(), lastFrame_.end(),
                                     [item](const Seen& seen) { return seen.item == item; });
    PickUpCounts& kind = counts_[item->gameObject().tag()];
    if (before == lastFrame_.end()) ++kind.dropped;
    // Counts the change, not the state: false, true, true over three calls adds one.
    if (item->collected && (before == lastFrame_.end() || !before->collected)) ++kind.collected;
    now.push_back({item, item->collected});
  }
  lastFrame_ = std::move(now);
}

}  // namespace TavrelGames::Aerowisp::Bot
