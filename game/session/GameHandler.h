#pragma once
// The state of the level being played: mode, chosen level, score, coins, time
// and kills. Zeroed every time a scene has finished loading.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Routine.h"
#include "engine/scene/PerWorld.h"
#include "game/core/LevelMode.h"
#include "game/core/ListenerList.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
struct SceneInfo;
}  // namespace engine

namespace TavrelGames::Aerowisp::GameMode {
class NormalMode;
}

namespace TavrelGames::Aerowisp::Data {

class GameHandler : public Utilities::Singleton<GameHandler> {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Data.GameHandler";

  using DoOnScoreUpdate = Utilities::ListenerList<int64_t>;  // the new score
  using DoOnCoinUpdate = Utilities::ListenerList<int64_t>;   // the new coin count
  // Brings in one enemy at every spawn point of the level, raised by the level increase.
  using RoundSpawner = std::function<void(int32_t levelIncrease)>;

  static inline engine::PerWorld<int32_t> selectedLevel{0};           // also the level id of the highscore list
  static inline engine::PerWorld<int32_t> selectedLevelDifficulty{0};
  // Set by the player's health each time it becomes active; may be missing after a scene change.
  static inline engine::Ref<engine::GameObject> PlayerObject;

  static void SetLevelMode(UI::LevelMode mode);
  static UI::LevelMode GetLevelMode();

  static int64_t GetScore();
  static void AddScore(int64_t amount);
  static void ResetScore();
  // A scene owner's listener ends with it (see ListenerList).
  template <class Owner>
  static void AddDoOnScoreUpdateDelegate(const Owner* owner, DoOnScoreUpdate::Callback callback) {
    if (GameHandler* h = Instance()) h->doOnScoreUpdate.Add(owner, std::move(callback));
  }
  static void RemoveDoOnScoreUpdateDelegate(const void* owner);

  static void AddCoin(int32_t amount);
  static void ResetCoins();
  template <class Owner>
  static void AddDoOnCoinUpdateDelegate(const Owner* owner, DoOnCoinUpdate::Callback callback) {
    if (GameHandler* h = Instance()) h->doOnCoinUpdate.Add(owner, std::move(callback));
  }
  static void RemoveDoOnCoinUpdateDelegate(const void* owner);
  static int32_t GetCollectedCoins();

  static void ResetTimer();
  // Takes the end-time snapshot; the counter itself goes on.
  static void StopTimeCounter();
  // Resumes counting from the snapshot (continue after a rewarded video).
  static void StartTimeCounter();
  static float GetEndTime();

  static void KilledEnemy();
  static int32_t GetKilledEnemiesThisRound();

  // Credits the session to the savegame and writes the file.
  static void SaveResult();

  // Close the session and leave the level: a registered player's new best is
  // uploaded first, then the result is saved and the next scene loads. Only the
  // first request of a session counts, so a result is never credited twice.
  static void UploadResultAndReloadLevel();
  static void UploadResultAndLoadMainMenu();

  // Normal-mode rounds: the level's NormalMode hands in its settings when it is
  // created; the level's enemy spawner controller offers itself while it is active.
  static void SetNormalModeSettings(engine::Vec3 spawnPos, int32_t levelIncrease, GameMode::NormalMode* referecnce);
  static void SetRoundSpawner(const void* owner, RoundSpawner spawner);
  static void RemoveRoundSpawner(const void* owner);
  // Puts the player back at the spawn position, switches the next round's object and,
  // one frame later, spawns the round's enemies. Needs the player and both of the above.
  static void NextNormalRound();

  // Per-level state, in declaration order.
  UI::LevelMode levelMode = UI::LevelMode::Arena;
  engine::Vec3 spawnPosition{};
  int32_t enemyLevelIncreaseAmountPerRound = 0;
  engine::Ref<GameMode::NormalMode> normalMode;
  int64_t Score = 0;
  float time = 0;         // seconds: snapshot of timeCounter at the player's death
  float timeCounter = 0;  // seconds of scaled play time since the scene loaded
  int32_t coinsCollected = 0;
  int32_t enemiesKilledThisRound = 0;
  DoOnScoreUpdate doOnScoreUpdate;
  DoOnCoinUpdate doOnCoinUpdate;

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  void ResetEnemyKilledStat() { enemiesKilledThisRound = 0; }
  void ResetGameHandler(const engine::SceneInfo& scene);

  enum class LeaveTarget { ReloadLevel, MainMenu };
  static void UploadResultAndLeave(LeaveTarget target);
  static void FinishUpload(bool uploaded);
  static void SaveAndLeave(LeaveTarget target);

  engine::Routine SpawnRoundAtEndOfFrame();

  bool subscribed_ = false;
  const void* roundSpawnerOwner_ = nullptr;
  RoundSpawner roundSpawner_;
  std::optional<LeaveTarget> leaving_;  // set from the first leave request until the next scene load
};

}  // namespace TavrelGames::Aerowisp::Data
