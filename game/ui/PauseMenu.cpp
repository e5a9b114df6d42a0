/*
 * Stops sound and time while the menu is open and carries out the player's choice of where to go
 * next. Initialize wires the buttons and picks which are shown, and the three ways out can be
 * reached by click or as named operations. Quitting and retrying go through the game handler,
 * which uploads the result, whereas skipping writes the savegame and loads the main menu scene
 * directly.
 */
#include "game/ui/PauseMenu.h"

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioModule.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::UI {

using Data::GameHandler;
using Data::SavegameHandler;

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

// Without a current audio module the request is dropped, and the menu still holds time.
void PauseAllSound(bool paused) {
  if (engine::AudioModule* audio = engine::AudioModule::Current()) audio->SetAllSoundPaused(paused);
}

}  // namespace

void PauseMenu::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &PauseMenu::closeButton)
      .Field("mainMenuButton", &PauseMenu::mainMenuButton)
      .Field("retryButton", &PauseMenu::retryButton)
      .Field("skipTutorialButton", &PauseMenu::skipTutorialButton)
      .Field("offersTutorialSkip", &PauseMenu::offersTutorialSkip)
      .Operation("QuitToMainMenu", &PauseMenu::QuitToMainMenu)
      .Operation("TryAgain", &PauseMenu::TryAgain)
      .Operation("SkipTutorial", &PauseMenu::SkipTutorial);
}

void PauseMenu::Initialize() {
  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  if (auto* button = mainMenuButton.get()) {
    button->onClick.AddListener([this] { QuitToMainMenu(); });
    // The flag is read here and not on opening, so changing it later does not by itself swap the
    // two buttons.
    button->gameObject().SetActive(!offersTutorialSkip);
  }
  if (auto* button = retryButton.get()) button->onClick.AddListener([this] { TryAgain(); });
  if (auto* button = skipTutorialButton.get()) {
    button->onClick.AddListener([this] { SkipTutorial(); });
    button->gameObject().SetActive(offersTutorialSkip);
  }
}

void PauseMenu::QuitToMainMenu() {
  engine::Analytics::LevelQuit(std::to_string(*GameHandler::selectedLevel));
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  GameHandler::UploadResultAndLoadMainMenu();
}

void PauseMenu::TryAgain() {
  TavrelGames::UI::UiHandler::ClickedButton();
  GameHandler::UploadResultAndReloadLevel();
}

void PauseMenu::SkipTutorial() {
  TavrelGames::UI::UiHandler::ClickedButton();
  // Marked before saving, so that the savegame carries it and the next start does not lead into
  // the tutorial again.
  SavegameHandler::PlayedTutorial(true);
  SavegameHandler::SaveSavegame();
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  // The load runs in the background, so the loading screen goes up first to cover the wait.
  engine::SceneManager::Current().LoadSceneInBackground(kMainMenuScene);
}

void PauseMenu::OnActivate() {
  PauseAllSound(true);
  engine::Time::Hold(kTimeHold);
}

// Undoes OnActivate in reverse order; leaving out either step would keep time or sound stopped
// after the player resumes.
void PauseMenu::OnDeactivate() {
  engine::Time::Release(kTimeHold);
  PauseAllSound(false);
}

}  // namespace TavrelGames::Aerowisp::UI
