#include "game/watch/RecordWatch.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/LevelRunRecorder.h"
#include "game/watch/WatchBanner.h"

namespace TavrelGames::Aerowisp::Watch {
namespace {

}  // namespace

RecordWatch* RecordWatch::Current() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().FindModule<RecordWatch>() : nullptr;
}

void RecordWatch::Watch(WatchedRecord record, std::function<void()> onMenuBack) {
  if (state_ != State::Idle) return;
  record_ = std::move(record);
  onMenuBack_ = std::move(onMenuBack);
  outcome_ = {};
  state_ = State::Starting;
}

void RecordWatch::Stop() {
  if (state_ == State::Playing) state_ = State::Ending;
  if (state_ != State::Starting) return;
  record_.reset();
  state_ = State::Idle;
}

void RecordWatch::EndFrame() {
  switch (state_) {
    case State::Idle: return;
    case State::Starting: return Start();
    case State::Playing:
      Compare();
      // The level left by itself (an escape reached its exit): the watch is over.
      if (engine_.scenes().currentScene().name != record_->replay.header.scene) state_ = State::Ending;
      if (state_ == State::Ending) End();
      return;
    case State::Ending: return End();
    case State::Returning:
      if (engine_.scenes().currentScene().name != kMainMenuScene) return;
      state_ = State::Idle;
      if (auto back = std::exchange(onMenuBack_, nullptr)) back();
      return;
  }
}

void RecordWatch::Start() {
  const engine::ReplayHeader& header = record_->replay.header;
  Data::LevelRunRecorder* levels = Data::LevelRunRecorder::Current();
  if (!levels) {
    engine::Log::Error("The record cannot be played: this game starts no level runs.");
    record_.reset();
    state_ = State::Idle;
    return;
  }
  try {
    ShowBanner();
  } catch (const engine::DataError& error) {
    engine::Log::Error(std::string("The record cannot be shown: ") + error.what());
    record_.reset();
    state_ = State::Idle;
    return;
  }
  Data::SavegameHandler::BeginStandIn(record_->standIn);
  // As the level starts on its own: chosen directly, not through a level button.
  *Data::GameHandler::selectedLevel = record_->level;
  *Data::GameHandler::selectedLevelDifficulty = record_->difficulty;
  Data::GameHandler::SetLevelMode(record_->mode);
  // A pause pressed in the run would open the pause menu, which only a click the record lacks closes.
  engine::Replay run = record_->replay;
  for (engine::ReplayInputChange& change : run.input) change.values.pause = false;
  // The playback starts where the recording did: once the level's objects are being built.
  levels->PlayNextLevel(header.seed, [this, run = std::move(run)]() mutable {
    player_ = std::make_unique<engine::ReplayPlayer>(std::move(run));
  });
  engine_.scenes().LoadScene(header.scene);
  engine::Log::Info("Watching the record of level " + header.scene + " by \"" + record_->holder +
                    "\", recorded by build \"" + header.buildVersion + "\"");
  state_ = State::Playing;
}

void RecordWatch::ShowBanner() {
  engine::GameObject* banner = engine::TemplateRef::Load(kBannerTemplate).Instantiate(engine_.world());
  banner->KeepAcrossSceneLoads();
  banner_ = engine::Ref<engine::GameObject>(banner);
  if (auto* texts = banner->GetComponent<WatchBanner>())
    texts->Show(record_->holder, record_->score, [this] { Stop(); });
}

void RecordWatch::Compare() {
  if (!player_) return;  // the level is still loading
  player_->EndFrame();
  outcome_.framesPlayed = player_->frame();
  if (player_->mismatch() && !outcome_.drift) {
    outcome_.drift = player_->mismatch();
    engine::Log::Warning("The watched record drifts: " + *outcome_.drift);
  }
  // Up to the first difference, every checksum due so far matched.
  const auto& checksums = record_->replay.checksums;
  while (!outcome_.drift && outcome_.checksumsMatched < checksums.size() &&
         checksums[outcome_.checksumsMatched].frame <= outcome_.framesPlayed)
    ++outcome_.checksumsMatched;
  if (player_->finished()) {
    outcome_.reachedEnd = true;
    state_ = State::Ending;
  }
}

void RecordWatch::End() {
  // Ended while its level was still loading: the level the player starts next is not this record's.
  if (!player_)
    if (Data::LevelRunRecorder* levels = Data::LevelRunRecorder::Current()) levels->CancelPlayNextLevel();
  player_.reset();
  Data::SavegameHandler::EndStandIn();
  record_.reset();
  if (engine::GameObject* banner = banner_.get()) engine_.world().Destroy(banner);
  banner_.Reset();
  engine_.scenes().LoadScene(kMainMenuScene);
  state_ = State::Returning;
}

}  // namespace TavrelGames::Aerowisp::Watch
