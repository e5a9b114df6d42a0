/*
 * Adds eight session component types to the registry the caller passes and keeps no state of its
 * own. LevelSceneLink, LoadMainMenuOnContact, SaveFailureNotice and StartUp lie in the same folder
 * but are not added here.
 */
#include "game/session/SessionRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/session/BossEnemy.h"
#include "game/session/CoinsHandler.h"
#include "game/session/EscapeExit.h"
#include "game/session/GameHandler.h"
#include "game/session/MultiplierHandler.h"
#include "game/session/NormalMode.h"
#include "game/session/PointIndicator.h"
#include "game/session/RoundBanner.h"

namespace TavrelGames::Aerowisp::Data {

void RegisterSessionTypes(engine::TypeRegistry& registry) {
  registry.Add<GameHandler>();
  registry.Add<MultiplierHandler>();
  registry.Add<PointIndicator>();
  registry.Add<UI::CoinsHandler>();
  registry.Add<GameMode::NormalMode>();
  registry.Add<GameMode::BossEnemy>();
  registry.Add<GameMode::RoundBanner>();
  registry.Add<GameMode::EscapeExit>();
}

}  // namespace TavrelGames::Aerowisp::Data
