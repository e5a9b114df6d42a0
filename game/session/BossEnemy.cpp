/*
 * Turns a boss's deactivation into the start of the next Normal-mode round, skipping scene
 * teardown and the first deactivation.
 */
#include "game/session/BossEnemy.h"

#include "engine/scene/FieldCodec.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::GameMode {

using Data::GameHandler;

void BossEnemy::Reflect(engine::TypeBuilder& t) {
  t.Field("nameKey", &BossEnemy::nameKey).Operation("DoOnNormalMode", &BossEnemy::DoOnNormalMode);
}

// Starts the round whatever the mode is, and leaves firstLoad alone.
void BossEnemy::DoOnNormalMode() { GameHandler::NextNormalRound(); }

void BossEnemy::OnStart() { mode = GameHandler::GetLevelMode(); }

void BossEnemy::OnDeactivate() {
  // Leaving with its scene is no round's end.
  if (gameObject().destroyed()) return;
  if (firstLoad) {
    firstLoad = false;
    return;
  }
  // Tests the mode read in OnStart, not the session's current one.
  if (mode == UI::LevelMode::Normal) GameHandler::NextNormalRound();
}

}  // namespace TavrelGames::Aerowisp::GameMode
