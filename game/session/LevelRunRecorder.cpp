/*
 * Records a level run and hands the record over when the level is left. The scene listener runs
 * StartLevel for each scene built, which drops the old record and, for a level, either begins a
 * new one or starts a queued playback. The frame hooks then feed the recorder until a time hold
 * ends the record, and Finish takes the result together with the score of its last recorded frame.
 */
#include "game/session/LevelRunRecorder.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

LevelRunRecorder* installed = nullptr;
constexpr uint32_t kChecksumInterval = 30;

// The savegame as the level reads it, without what names the player: the record is shown to others.
engine::ReplayFileEntry PublicSavegame() {
  Savegame savegame;
  if (const Savegame* live = SavegameHandler::GetSavegame()) savegame = *live;
  // Blanked on a copy, so the live savegame keeps its id, name and code.
  savegame.SetId(-1);
  savegame.SetName(std::string());
  savegame.SetDownloadCode(std::string());
  const std::vector<uint8_t> bytes = ObjectToByteArray(savegame);
  return {LevelRunRecorder::kSavegameFile, std::string(bytes.begin(), bytes.end())};
}

}  // namespace

LevelRunRecorder::LevelRunRecorder(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
  installed = this;
  engine_.scenes().SetSceneBuildingListener([this](const engine::SceneInfo& scene) { StartLevel(scene.name); });
}

LevelRunRecorder::~LevelRunRecorder() {
  // A recorder created later may have taken the slot and must stay reachable.
  if (installed == this) installed = nullptr;
}

LevelRunRecorder* LevelRunRecorder::Current() { return installed; }

// The whole name has to be a positive number: "12" gives 12, while "12b", "0", "-3" and "MainMenu"
// give nothing.
std::optional<int> LevelRunRecorder::LevelOfScene(const std::string& sceneName) {
  int level = 0;
  const auto [end, error] = std::from_chars(sceneName.data(), sceneName.data() + sceneName.size(), level);
  if (error != std::errc() || end != sceneName.data() + sceneName.size() || level <= 0) return std::nullopt;
  return level;
}

void LevelRunRecorder::StartLevel(const std::string& scene) {
  // Used up by any scene, level or not, so a level entered from the menu counts as a later one and
  // gets a new seed.
  const bool first = std::exchange(firstScene_, false);
  recorder_.reset();
  ended_ = false;
  score_ = 0;
  if (!LevelOfScene(scene)) return;
  // A queued playback waits through scenes that are not levels. The level that takes it makes no
  // record, so Finish returns nothing there.
  if (playedSeed_) {
    engine::Random::Seed(*std::exchange(playedSeed_, std::nullopt));
    engine_.RestartClock();
    std::exchange(onPlayedStart_, nullptr)();
    return;
  }
  // The program's first scene starts from the engine's own seed and clock already.
  uint64_t seed = engine_.config().seed;
  if (!first) {
    seed = settings_.nextSeed();
    engine::Random::Seed(seed);
    engine_.RestartClock();
  }
  const auto mode = static_cast<size_t>(GameHandler::GetLevelMode());
  recorder_.emplace(engine::ReplayHeader{
      .buildVersion = settings_.buildVersion,
      .seed = seed,
      .scene = scene,
      .checksumInterval = kChecksumInterval,
      .flags = settings_.flags,
      .settings = {{kLevelSetting, std::to_string(*GameHandler::selectedLevel)},
                   {kModeSetting, mode < std::size(UI::kLevelModeNames) ? UI::kLevelModeNames[mode] : UI::kLevelModeNames[0]},
                   {kDifficultySetting, std::to_string(*GameHandler::selectedLevelDifficulty)}},
      .files = {PublicSavegame()}});
}

void LevelRunRecorder::BeginFrame() {
  if (recorder_ && !ended_) recorder_->BeginFrame();
}

void LevelRunRecorder::EndFrame() {
  if (!recorder_ || ended_) return;
  // A hold taken in this frame may come from input the record does not hold (a click on a menu).
  if (!engine::Time::MutableState().holds.empty()) {
    ended_ = true;
    return;
  }
  recorder_->EndFrame();
  // Stays at the last recorded frame: a run paused at 500 points and finished at 800 keeps 500,
  // and the mismatch tells UploadRecord not to send it.
  score_ = GameHandler::GetScore();
}

// The callback must not be empty, since StartLevel calls it without a test.
void LevelRunRecorder::PlayNextLevel(uint64_t seed, std::function<void()> onStart) {
  playedSeed_ = seed;
  onPlayedStart_ = std::move(onStart);
}

void LevelRunRecorder::CancelPlayNextLevel() {
  playedSeed_.reset();
  onPlayedStart_ = nullptr;
}

std::optional<LevelRunRecord> LevelRunRecorder::Finish() {
  if (!recorder_) return std::nullopt;
  LevelRunRecord record{recorder_->Recording(), score_};
  recorder_.reset();
  // A level left before its first checksum, or with no frame after frame 0, yields no record.
  if (record.replay.checksums.empty() || record.replay.lastFrame == 0) return std::nullopt;
  return record;
}

}  // namespace TavrelGames::Aerowisp::Data
