#pragma once
// The rounds of a level played in Normal mode: one entry per round, whose object
// the round switches on or off. Placed in the level's scene; the first round
// starts with the level, each later one when a boss is gone (BossEnemy).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::GameMode {

class NormalMode : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.GameMode.NormalMode";
  static void Reflect(engine::TypeBuilder& t);

  engine::Vec3 spawnPosition{};          // where the player starts every round after the first
  int32_t levelIncreasePerRound = 1;     // given to each enemy spawned for a new round
  std::vector<engine::Ref<engine::GameObject>> objectsToActivate;  // one per round; may be empty
  int32_t currentRound = 0;              // the next entry to switch

  // Switches the current round's object and moves on to the next round.
  void NextRound();

 protected:
  void OnCreate() override;
  void OnStart() override { NextRound(); }
};

}  // namespace TavrelGames::Aerowisp::GameMode
