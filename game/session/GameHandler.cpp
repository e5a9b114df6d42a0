/*
 * Keeps the running figures of the level being played and tells listeners when score or coins
 * change. The static operations look up the one instance and do nothing, or return a default, when
 * it is gone. OnFrame adds frame time to timeCounter, and a scene-loaded listener set up on first
 * activation resets the figures. SaveResult copies them into the savegame, so it has to run before
 * that reset.
 */
#include "game/session/GameHandler.h"

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

// Every operation acts on the one instance; nothing happens once it is gone (quitting).
template <class Fn>
void WithInstance(Fn&& fn) {
  if (GameHandler* handler = GameHandler::Instance()) fn(*handler);
}

}  // namespace

void GameHandler::OnActivate() {
  engine::Time::SetTargetFrameRate(30);
  // A repeated activation must not add a second listener, or each scene load would reset
  // everything twice.
  if (subscribed_) return;
  subscribed_ = true;
  // Never removed: the instance lives as long as its world. Checked all the same, in
  // case the scene manager outlasts it on the way out.
  engine::SceneManager::Current().AddSceneLoadedListener([self = engine::Ref<GameHandler>(this)](const engine::SceneInfo& scene) {
    if (GameHandler* handler = self.get()) handler->ResetGameHandler(scene);
  });
}

void GameHandler::OnFrame() { timeCounter += engine::Time::DeltaTime(); }

void GameHandler::ResetGameHandler(const engine::SceneInfo&) {
  // Score and coin listeners are told of the 0 as well. The level mode and the end-time snapshot
  // are not touched, so a mode set before the load still holds in the new scene.
  ResetScore();
  ResetTimer();
  ResetCoins();
  ResetEnemyKilledStat();
  // Lets the new level accept a leave request again.
  leaving_.reset();
}

void GameHandler::SetLevelMode(UI::LevelMode mode) {
  WithInstance([&](GameHandler& h) { h.levelMode = mode; });
}

UI::LevelMode GameHandler::GetLevelMode() {
  GameHandler* h = Instance();
  return h ? h->levelMode : UI::LevelMode::Arena;
}

int64_t GameHandler::GetScore() {
  GameHandler* h = Instance();
  return h ? h->Score : 0;
}

void GameHandler::AddScore(int64_t amount) {
  WithInstance([&](GameHandler& h) {
    h.Score += amount;
    h.doOnScoreUpdate.Invoke(h.Score);
  });
}

void GameHandler::ResetScore() {
  WithInstance([](GameHandler& h) {
    h.Score = 0;
    h.doOnScoreUpdate.Invoke(0);
  });
}

void GameHandler::RemoveDoOnScoreUpdateDelegate(const void* owner) {
  WithInstance([&](GameHandler& h) { h.doOnScoreUpdate.Remove(owner); });
}

void GameHandler::AddCoin(int32_t amount) {
  WithInstance([&](GameHandler& h) {
    h.coinsCollected += amount;
    h.doOnCoinUpdate.Invoke(h.coinsCollected);
  });
}

void GameHandler::ResetCoins() {
  WithInstance([](GameHandler& h) {
    h.coinsCollected = 0;
    h.doOnCoinUpdate.Invoke(0);
  });
}

void GameHandler::RemoveDoOnCoinUpdateDelegate(const void* owner) {
  WithInstance([&](GameHandler& h) { h.doOnCoinUpdate.Remove(owner); });
}

int32_t GameHandler::GetCollectedCoins() {
  GameHandler* h = Instance();
  return h ? h->coinsCollected : 0;
}

void GameHandler::ResetTimer() {
  WithInstance([](GameHandler& h) { h.timeCounter = 0; });
}

void GameHandler::StopTimeCounter() {
  WithInstance([](GameHandler& h) { h.time = h.timeCounter; });
}

void GameHandler::StartTimeCounter() {
  // Drops the time counted since the snapshot: stopped at 42.5 and resumed when the counter shows
  // 50, it goes on from 42.5.
  WithInstance([](GameHandler& h) { h.timeCounter = h.time; });
}

float GameHandler::GetEndTime() {
  GameHandler* h = Instance();
  return h ? h->time : 0;
}

void GameHandler::KilledEnemy() {
  WithInstance([](GameHandler& h) { ++h.enemiesKilledThisRound; });
}

int32_t GameHandler::GetKilledEnemiesThisRound() {
  GameHandler* h = Instance();
  return h ? h->enemiesKilledThisRound : 0;
}

void GameHandler::SaveResult() {
  WithInstance([](GameHandler& h) {
    SavegameHandler::AddCoins(h.coinsCollected);
    SavegameHandler::KilledEnemies(h.enemiesKilledThisRound);
    // Also adds the score to the savegame's total. The session's figures are not cleared here, so
    // a second call would credit them again.
    SavegameHandler::SetHighscore(*selectedLevel, h.Score);
    // Comes last, so that the write includes the three changes above.
    SavegameHandler::SaveSavegame();
  });
}

}  // namespace TavrelGames::Aerowisp::Data
