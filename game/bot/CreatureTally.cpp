/*
 * Keeps one Watch per living creature and carries it from frame to frame, adding up time and
 * widening a box around the positions visited. When a span is full, EndSpan judges it and starts
 * the next one. Observe rebuilds the list each frame, so a creature that is dead, inactive or gone
 * drops out and its unfinished span is not counted.
 */
#include "game/bot/CreatureTally.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/enemy/AlienCreatureAI.h"
#include "game/enemy/AlienFlyEnemy.h"
#include "game/enemy/PlayerFollow.h"

namespace TavrelGames::Aerowisp::Bot {
namespace {

using Character::Enemy::EnemyHealth;

// The first behaviour found decides. A creature with none of the three never fills a movable span,
// though its death still counts.
bool MeansToMove(const engine::GameObject& creature) {
  if (const auto* walker = creature.GetComponent<Character::Enemy::AlienCreatureAI>()) return walker->MeansToMove();
  if (const auto* follower = creature.GetComponent<Character::Enemy::PlayerFollow>()) return follower->MeansToMove();
  if (const auto* bomber = creature.GetComponent<Character::Enemy::AlienFlyEnemy>()) return bomber->MeansToMove();
  return false;
}

bool Alive(const EnemyHealth& health) { return health.gameObject().activeInHierarchy() && health.currentHealth > 0; }

}  // namespace

void CreatureTally::EndSpan(Watch& watch, CreatureCounts& kind) {
  // A span in which it mostly stood by its own choice (a rest, an attack) says nothing.
  if (watch.movingSeconds * 2 >= kWindowSeconds) {
    ++kind.movableWindows;
    const engine::Vec2 extent = watch.high - watch.low;
    // The longer side of the box decides: 0.3 by 0.4 units is in place, 0.1 by 0.6 is not. A
    // creature that walks off and comes back has therefore moved.
    if (std::max(extent.x, extent.y) < kInPlaceUnits) ++kind.inPlaceWindows;
  }
  watch.seconds = watch.movingSeconds = 0;
  watch.low = watch.high = watch.creature->transform().position().xy();
}

void CreatureTally::Observe(float seconds) {
  std::vector<Watch> now;
  for (EnemyHealth* health : engine::World::Current().FindComponentsOfType<EnemyHealth>()) {
    const auto before =
        std::find_if(alive_.begin(), alive_.end(), [health](const Watch& w) { return w.creature == health; });
    CreatureCounts& kind = counts_[health->gameObject().name()];
    if (!Alive(*health)) {
      // Seen alive last frame and dead now: a kill (the death animation still plays).
      if (before != alive_.end() && health->currentHealth <= 0) ++kind.kills;
      continue;
    }
    const engine::Vec2 at = health->transform().position().xy();
    Watch watch = before != alive_.end() ? *before : Watch{health, 0, 0, at, at};
    watch.seconds += seconds;
    if (MeansToMove(health->gameObject())) watch.movingSeconds += seconds;
    watch.low = {std::min(watch.low.x, at.x), std::min(watch.low.y, at.y)};
    watch.high = {std::max(watch.high.x, at.x), std::max(watch.high.y, at.y)};
    if (watch.seconds >= kWindowSeconds) EndSpan(watch, kind);
    now.push_back(watch);
  }
  alive_ = std::move(now);
}

}  // namespace TavrelGames::Aerowisp::Bot
