/*
 * Stops sound and scaled time while the pause menu is active and restores both on deactivation.
 * The close button ends in the base class's Close, while the main menu button reports the quit,
 * raises the loading screen and hands over to the game handler.
 */
#include "game/ui/PauseMenu.h"

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioModule.h"
#include "engine/time/Time.h"
#include "game/session/GameHandler.h"
#include "game/ui/UiHandler.h"

namespace TavrelGames::Aerowisp::UI {

using Data::GameHandler;

namespace {

void PauseAllSound(bool paused) {
  if (engine::AudioModule* audio = engine::AudioModule::Current()) audio->SetAllSoundPaused(paused);
}

}  // namespace

void PauseMenu::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &PauseMenu::closeButton)
      .Field("mainMenuButton", &PauseMenu::mainMenuButton)
      .Operation("QuitToMainMenu", &PauseMenu::QuitToMainMenu);
}

void PauseMenu::Initialize() {
  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  if (auto* button = mainMenuButton.get()) button->onClick.AddListener([this] { QuitToMainMenu(); });
}

void PauseMenu::QuitToMainMenu() {
  // The selected level is read before the handler starts leaving, so the report names the level
  // being quit.
  engine::analytics::LevelQuit(std::to_string(GameHandler::selectedLevel));
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  GameHandler::UploadResultAndLoadMainMenu();
}

void PauseMenu::OnActivate() {
  PauseAllSound(true);
  engine::Time::Hold(kTimeHold);
}

void PauseMenu::OnDeactivate() {
  // The name must match the one given to Hold, or scaled time would stay stopped.
  engine::Time::Release(kTimeHold);
  PauseAllSound(false);
}

}  // namespace TavrelGames::Aerowisp::UI
