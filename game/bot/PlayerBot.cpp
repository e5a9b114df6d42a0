#include "game/bot/PlayerBot.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/character/CharacterMovement.h"
#include "game/character/Health.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Bot {
namespace {

using Character::Health;

// The nearest living creature: any health on an active object that is not the player's.
Health* NearestCreature(const engine::GameObject& player, engine::Vec2 from) {
  Health* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Health* health : engine::World::Current().FindComponentsOfType<Health>()) {
    if (&health->gameObject() == &player || health->currentHealth <= 0) continue;
    const float d = (health->transform().position().xy() - from).LengthSquared();
    if (d < best) {
      best = d;
      nearest = health;
    }
  }
  return nearest;
}

engine::Vec2 Steer(engine::Vec2 toward) {
  const float length = toward.Length();
  if (length < 0.25f) return {};
  return length > 1 ? toward / length : toward;
}

}  // namespace

void PlayerBot::Update(float unscaledSeconds) {
  values_ = {};
  engine::GameObject* player = Data::GameHandler::PlayerObject.get();
  if (!player || !player->activeInHierarchy() || !engine::World::HasCurrent()) return;
  const engine::Vec2 position = player->transform().position().xy();

  // Pressing against a wall: take a short random detour.
  const bool moved = (position - lastPosition_).LengthSquared() > 0.0004f;
  lastPosition_ = position;
  stuckSeconds_ = moved ? 0 : stuckSeconds_ + unscaledSeconds;
  if (stuckSeconds_ > 0.5f && detourSeconds_ <= 0) {
    detourSeconds_ = 0.6f;
    detour_ = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Value() < 0.5f ? -1.0f : 1.0f};
  }
  if (detourSeconds_ > 0) {
    detourSeconds_ -= unscaledSeconds;
    values_.move = detour_;
    return;
  }

  Health* target = NearestCreature(*player, position);
  if (!target) {
    Wander(position);
    return;
  }
  const engine::Vec2 aim = target->transform().position().xy();
  const float side = position.x >= aim.x ? 1.0f : -1.0f;
  const engine::Vec2 post{aim.x + side * standOffDistance, aim.y + 0.3f};
  values_.move = Steer(post - position);

  // The gun fires the way the character faces, which is its last horizontal travel.
  const auto* movement = player->GetComponent<Character::Controls::CharacterMovement>();
  const bool facingTarget = movement && (movement->facingRight == (aim.x > position.x));
  if (!facingTarget) values_.move.x = aim.x > position.x ? 0.4f : -0.4f;
  const bool inLine = std::fabs(aim.y - position.y) < fireHeightTolerance;
  values_.fire = inLine && std::fabs(aim.x - position.x) < standOffDistance * 2.5f;
}

void PlayerBot::Wander(engine::Vec2 position) {
  // Drift towards the middle of the level, where creatures come in.
  values_.move = Steer(engine::Vec2{70, 20} - position) * 0.6f;
  values_.fire = engine::Random::Value() < 0.3f;
}

}  // namespace TavrelGames::Aerowisp::Bot
