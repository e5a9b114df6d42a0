// Leaving a level: a registered player's new personal best goes to the online
// highscore list first, and the record of that run follows in the background; the
// result is saved in every case before the next scene, which loads whether or not
// the file could be written.

#include <string>

#include "engine/core/Log.h"
#include "engine/replay/ReplayArchive.h"
#include "engine/scene/SceneManager.h"
#include "game/api/HighscoreApiCaller.h"
#include "game/api/ReplayUploader.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"
#include "game/session/SaveFailureNotice.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

using API::Highscore::HighScore;
using API::Highscore::HighscoreApiCaller;
using TavrelGames::UI::UiHandler;

constexpr const char* kMainMenuScene = "MainMenu";

void ReloadCurrentScene(engine::SceneManager& scenes) {
  // A level started by name from outside the scene list has no index to reload by.
  const engine::SceneInfo& current = scenes.currentScene();
  if (current.index >= 0)
    scenes.LoadSceneInBackground(current.index);
  else
    scenes.LoadSceneInBackground(current.name);
}

// The run's record goes with the new best when it shows that very score: a run that
// went on after its record ended (a pause, a continue) has none to send.
void UploadRecord(std::optional<LevelRunRecord> record, int64_t score) {
  const int32_t userId = SavegameHandler::GetUserId();
  if (record && record->score == score)
    API::Replays::ReplayUploader::Upload(userId, *GameHandler::selectedLevel, score, engine::PackReplay(record->replay));
  else
    engine::Log::Info("The run's record does not reach its score (it was paused or continued); no replay is sent");
  API::Replays::ReplayUploader::RetryPending(userId);
}

}  // namespace

void GameHandler::UploadResultAndReloadLevel() { UploadResultAndLeave(LeaveTarget::ReloadLevel); }

void GameHandler::UploadResultAndLoadMainMenu() { UploadResultAndLeave(LeaveTarget::MainMenu); }

void GameHandler::UploadResultAndLeave(LeaveTarget target) {
  GameHandler* handler = Instance();
  if (!handler || handler->leaving_) return;
  handler->leaving_ = target;
  LevelRunRecorder* recorder = LevelRunRecorder::Current();
  std::optional<LevelRunRecord> record = recorder ? recorder->Finish() : std::nullopt;
  SaveFailureNotice::Watch();  // a failed save below is shown over the next scene

  const int64_t score = handler->Score;
  const int64_t storedHighscore = SavegameHandler::GetHighscore(*selectedLevel);
  const bool registered = SavegameHandler::IsUserRegistered();
  engine::Log::Info(std::string("Score is smaller: ") + engine::BoolText(storedHighscore < score) +
                    " Old highscore: " + std::to_string(storedHighscore) + " new score: " + std::to_string(score) +
                    "  User is registered: " + engine::BoolText(registered));

  if (score <= storedHighscore || !registered) {
    // Records that did not get through before go again at every level end.
    if (registered) API::Replays::ReplayUploader::RetryPending(SavegameHandler::GetUserId());
    SaveAndLeave(target);
    return;
  }
  engine::Log::Info(target == LeaveTarget::ReloadLevel ? "Trying to upload highscore on reload"
                                                       : "Trying to upload highscore on main menu load");
  UiHandler::EnableInternetConnectionUi();
  // Made once and reused by every upload of the run.
  static const API::DoOnSuccess onAccepted = [](const std::vector<std::uint8_t>&) { FinishUpload(true); };
  static const API::DoOnError onFailed = [](API::TavrelApiError) { FinishUpload(false); };
  HighscoreApiCaller::SetHighScore(HighScore(SavegameHandler::GetUserId(), score, *selectedLevel), onAccepted,
                                   onFailed);
  UploadRecord(std::move(record), score);
}

void GameHandler::FinishUpload(bool uploaded) {
  GameHandler* handler = Instance();
  if (!handler || !handler->leaving_) return;
  UiHandler::DisbaleInternetConnectionUi();
  SavegameHandler::SetHighscoreUploaded(*selectedLevel, uploaded);
  SaveAndLeave(*handler->leaving_);
}

void GameHandler::SaveAndLeave(LeaveTarget target) {
  SaveResult();
  UiHandler::EnableLoadingScreen();
  engine::SceneManager& scenes = engine::SceneManager::Current();
  if (target == LeaveTarget::MainMenu)
    scenes.LoadSceneInBackground(kMainMenuScene);
  else
    ReloadCurrentScene(scenes);
}

}  // namespace TavrelGames::Aerowisp::Data
