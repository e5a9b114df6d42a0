#pragma once
// On a boss: in Normal mode, the boss's going (a killed enemy is deactivated) starts
// the next round. The first deactivation is its pool putting the new copy away.

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "game/core/LevelMode.h"

namespace TavrelGames::Aerowisp::GameMode {

class BossEnemy : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.GameMode.BossEnemy";
  static void Reflect(engine::TypeBuilder& t);

  bool firstLoad = true;                    // not yet deactivated
  UI::LevelMode mode = UI::LevelMode::Arena;  // read when the boss first runs

  // Starts the next round; for scene data to bind to an event.
  void DoOnNormalMode();

 protected:
  void OnStart() override;
  void OnDeactivate() override;
};

}  // namespace TavrelGames::Aerowisp::GameMode
