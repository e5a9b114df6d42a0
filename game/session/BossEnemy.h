#pragma once
// On a boss: in Normal mode, the boss's going (a killed enemy is deactivated) starts
// the next round. The first deactivation is its pool putting the new copy away.
// Its name (by the language table's key) is shown with its health in the HUD.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/LevelMode.h"

namespace TavrelGames::Aerowisp::GameMode {

class BossEnemy : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.GameMode.BossEnemy";
  static void Reflect(engine::TypeBuilder& t);

  bool firstLoad = true;                    // not yet deactivated
  UI::LevelMode mode = UI::LevelMode::Arena;  // read when the boss first runs
  std::string nameKey;                      // the language table's key of the boss's name

  // Starts the next round; for scene data to bind to an event.
  void DoOnNormalMode();

 protected:
  void OnStart() override;
  void OnDeactivate() override;
};

}  // namespace TavrelGames::Aerowisp::GameMode
