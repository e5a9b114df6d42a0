// The round operations of the game handler for levels played in Normal mode.

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/session/GameHandler.h"
#include "game/session/NormalMode.h"

namespace TavrelGames::Aerowisp::Data {

// NormalMode calls this from its own OnCreate. When there is no handler at that moment the
// settings are dropped, and nothing here asks for them again.
void GameHandler::SetNormalModeSettings(engine::Vec3 spawnPos, int32_t levelIncrease,
                                        GameMode::NormalMode* referecnce) {
  if (GameHandler* h = Instance()) {
    h->spawnPosition = spawnPos;
    h->enemyLevelIncreaseAmountPerRound = levelIncrease;
    h->normalMode = referecnce;
  }
}

void GameHandler::SetRoundSpawner(const void* owner, RoundSpawner spawner) {
  if (GameHandler* h = Instance()) {
    h->roundSpawnerOwner_ = owner;
    h->roundSpawner_ = std::move(spawner);
  }
}

// The owner check keeps an earlier owner that is removed late from clearing the spawner a newer
// owner has set in the meantime.
void GameHandler::RemoveRoundSpawner(const void* owner) {
  GameHandler* h = Instance();
  if (!h || h->roundSpawnerOwner_ != owner) return;
  h->roundSpawnerOwner_ = nullptr;
  h->roundSpawner_ = nullptr;
}

void GameHandler::NextNormalRound() {
  GameHandler* h = Instance();
  engine::GameObject* player = PlayerObject.get();
  if (!h || !player) return;
  // Settings of a level that is gone are not used for another.
  GameMode::NormalMode* rounds = h->normalMode.get();
  if (!rounds) {
    engine::Log::Warning("A round was asked for in a level without rounds.");
    return;
  }
  player->transform().SetPosition(h->spawnPosition);
  rounds->NextRound();
  // The player is moved and the round's object switched at once; the enemies follow at the end of
  // this frame.
  h->StartRoutine(h->SpawnRoundAtEndOfFrame());
}

engine::Routine GameHandler::SpawnRoundAtEndOfFrame() {
  co_await engine::EndOfFrame();
  // Looked up only after the wait, so a spawner removed or replaced during the frame is no longer
  // called; with none set, nothing spawns.
  if (roundSpawner_) roundSpawner_(enemyLevelIncreaseAmountPerRound);
}

}  // namespace TavrelGames::Aerowisp::Data
