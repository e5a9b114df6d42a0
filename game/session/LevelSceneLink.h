#pragma once
// A button's action in the plain main menu: chooses a level as level selection
// does (number, difficulty, mode) and loads its scene, named by the number.

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/LevelMode.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::UI {

class LevelSceneLink : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.LevelSceneLink";
  static void Reflect(engine::TypeBuilder& t);

  std::int32_t levelToLoad = 1;  // also the scene's name in decimal
  std::int32_t levelDifficullty = 1;
  LevelMode mode = LevelMode::Normal;

  void LoadLevel();
};

}  // namespace TavrelGames::Aerowisp::UI
