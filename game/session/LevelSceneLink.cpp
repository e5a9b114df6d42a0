/*
 * Records the chosen level, difficulty and mode in the game handler before the scene load begins,
 * then plays the button feedback, raises the loading screen and starts the load in the background.
 */
#include "game/session/LevelSceneLink.h"

#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/session/GameHandler.h"
#include "game/ui/UiHandler.h"

namespace TavrelGames::Aerowisp::UI {

void LevelSceneLink::Reflect(engine::TypeBuilder& t) {
  t.Field("levelToLoad", &LevelSceneLink::levelToLoad)
      .Field("levelDifficullty", &LevelSceneLink::levelDifficullty)
      .Field("mode", &LevelSceneLink::mode)
      .Operation("LoadLevel", &LevelSceneLink::LoadLevel);
}

void LevelSceneLink::LoadLevel() {
  Data::GameHandler::selectedLevel = levelToLoad;
  Data::GameHandler::selectedLevelDifficulty = levelDifficullty;
  Data::GameHandler::SetLevelMode(mode);
  TavrelGames::UI::UiHandler::ClickedButton();
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  // The number is used without padding or prefix: levelToLoad 12 asks for the scene "12".
  engine::SceneManager::Current().LoadSceneInBackground(std::to_string(levelToLoad));
}

}  // namespace TavrelGames::Aerowisp::UI
