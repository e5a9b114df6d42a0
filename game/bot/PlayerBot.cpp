#include "game/bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/World.h"
#include "game/character/CharacterMovement.h"
#include "game/character/Health.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Bot {
namespace {

using Character::Health;

// Level geometry between two points (bullets end at walls)?
bool Blocked(engine::Vec2 from, engine::Vec2 to) {
  const auto* physics = engine::Engine::Current().FindModule<engine::PhysicsModule>();
  const auto ground = engine::ProjectSettings::Current().LayerIndex("Ground");
  if (!physics || !ground) return false;
  const engine::Vec2 way = to - from;
  const float distance = way.Length();
  return distance > 0.01f && physics->Raycast(from, way / distance, distance, 1u << *ground).has_value();
}

// Where the bot would stand to shoot at `aim`, on the side it is on.
engine::Vec2 PostFor(engine::Vec2 aim, engine::Vec2 from, float standOff) {
  const float side = from.x >= aim.x ? 1.0f : -1.0f;
  return {aim.x + side * standOff, aim.y + 0.3f};
}

// The nearest living creature (any health but the player's) whose post can be
// reached in a straight line and shot from; failing that, one that can at least be
// shot from its post; failing that, the nearest. Nearest first, so the rays stop at
// the first creature that is in reach.
template <class Skip>
Health* ChooseTarget(const engine::GameObject& player, engine::Vec2 from, float standOff, Skip&& skip) {
  struct Candidate {
    float distance;
    Health* health;
  };
  std::vector<Candidate> candidates;
  for (Health* health : engine::World::Current().FindComponentsOfType<Health>())
    if (&health->gameObject() != &player && health->currentHealth > 0 && !skip(*health))
      candidates.push_back({(health->transform().position().xy() - from).LengthSquared(), health});
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  Health* shootableOnly = nullptr;
  for (const Candidate& c : candidates) {
    const engine::Vec2 at = c.health->transform().position().xy();
    const engine::Vec2 post = PostFor(at, from, standOff);
    if (Blocked(post, at + engine::Vec2{0, 0.3f})) continue;
    if (!Blocked(from, post)) return c.health;
    if (!shootableOnly) shootableOnly = c.health;
  }
  if (shootableOnly) return shootableOnly;
  return candidates.empty() ? nullptr : candidates.front().health;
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

  for (LeftAloneEntry& e : leftAlone_) e.secondsLeft -= unscaledSeconds;
  std::erase_if(leftAlone_, [](const LeftAloneEntry& e) { return e.secondsLeft <= 0 || !e.creature; });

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

  Health* target =
      ChooseTarget(*player, position, standOffDistance, [this](const Health& h) { return LeftAlone(h); });
  if (!target) {
    Wander(position);
    return;
  }
  TrackProgress(*target, unscaledSeconds);
  const engine::Vec2 aim = target->transform().position().xy();
  values_.move = Steer(PostFor(aim, position, standOffDistance) - position);

  // The gun fires the way the character faces, which is its last horizontal travel.
  const auto* movement = player->GetComponent<Character::Controls::CharacterMovement>();
  const bool facingTarget = movement && (movement->facingRight == (aim.x > position.x));
  if (!facingTarget) values_.move.x = aim.x > position.x ? 0.4f : -0.4f;
  const bool inLine = std::fabs(aim.y - position.y) < fireHeightTolerance;
  values_.fire = inLine && std::fabs(aim.x - position.x) < standOffDistance * 2.5f && !Blocked(position, aim);
}

void PlayerBot::TrackProgress(Health& target, float seconds) {
  // Progress is the score moving; chasing two creatures by turns counts as none.
  const int64_t score = Data::GameHandler::GetScore();
  if (score != lastScore_) {
    lastScore_ = score;
    withoutProgressSeconds_ = 0;
  } else if ((withoutProgressSeconds_ += seconds) > giveUpSeconds) {
    leftAlone_.push_back({&target, leaveAloneSeconds});
    withoutProgressSeconds_ = 0;
  }
}

bool PlayerBot::LeftAlone(const Health& creature) const {
  return std::any_of(leftAlone_.begin(), leftAlone_.end(),
                     [&creature](const LeftAloneEntry& e) { return e.creature.get() == &creature; });
}

void PlayerBot::Wander(engine::Vec2 position) {
  // Drift towards the middle of the level, where creatures come in.
  values_.move = Steer(engine::Vec2{70, 20} - position) * 0.6f;
  values_.fire = engine::Random::Value() < 0.3f;
}

}  // namespace TavrelGames::Aerowisp::Bot
