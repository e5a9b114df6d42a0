#pragma once
// The types the level's interface templates (LevelUi, GameOverUi, ...) are made of, for
// tests that load them without the whole program's registration.

#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiRegistry.h"
#include "game/character/CharacterRegistry.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/localization/LocalizationRegistry.h"
#include "game/overlays/OverlayRegistry.h"
#include "game/session/SessionRegistry.h"
#include "game/ui/GameUiRegistry.h"
#include "game/ui/touch/TouchRegistry.h"
#include "game/world/WorldRegistry.h"

namespace aw_test {

// Registers once per process; `marker` is a type name that tells whether it happened.
inline void RegisterLevelUiTypes(const char* marker) {
  engine::RegisterRenderAssetLoaders();
  auto& registry = engine::TypeRegistry::Global();
  if (registry.Find(marker)) return;
  engine::RegisterUiTypes(registry);
  TavrelGames::Aerowisp::Data::RegisterSessionTypes(registry);
  TavrelGames::Aerowisp::Character::RegisterCharacterTypes(registry);
  TavrelGames::Aerowisp::Character::Enemy::RegisterEnemyTypes(registry);  // the boss's display
  TavrelGames::Aerowisp::VFX::RegisterWorldTypes(registry);
  TavrelGames::UI::RegisterOverlayTypes(registry);
  TavrelGames::UI::RegisterGameUiTypes(registry);
  TavrelGames::Aerowisp::UI::RegisterTouchTypes(registry);
  TavrelGames::Localization::RegisterLocalizationTypes(registry);
}

}  // namespace aw_test
