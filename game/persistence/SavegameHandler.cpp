/*
 * Holds one savegame record in memory and serves the game's reads and changes of progress from it.
 * Live loads the record on first need and hands it to the setters; getters go through Read, which
 * falls back to a new record when there is no instance. Changes stay in memory until SaveSavegame
 * writes them or SetSavegame replaces and writes the whole record. While playersOwn is filled,
 * savegame holds a lent record and saving is skipped. A failed load sets storageUnavailable, which
 * blocks writing for as long as the handler lives.
 */
#include "game/persistence/SavegameHandler.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/persistence/IOHandler.h"

namespace TavrelGames::Aerowisp::Data {
namespace {

constexpr const char* folder = "aer";
constexpr const char* fileName = "savegame";
constexpr const char* extension = ".xxx";

// Keeps the low 32 bits, so a result outside the range wraps around: 2147483647 + 1, summed in 64
// bits, becomes -2147483648.
int32_t Wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }
// Adds as unsigned because signed overflow would be undefined behaviour; the total wraps instead.
int64_t WrapAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }

// One level up, stopping at the maximum; a level already above it is left alone.
template <class Get, class Set>
int32_t Increase(Savegame* s, Get get, Set set, int32_t maximum) {
  // A missing record also answers the maximum. With a maximum of 5, level 4 becomes 5 and returns
  // 5, and level 5 returns 5 without a write.
  if (!s || (s->*get)() >= maximum) return maximum;
  (s->*set)((s->*get)() + 1);
  return (s->*get)();
}

}  // namespace

void SavegameHandler::OnCreate() { CheckSavegame(); }

Savegame SavegameHandler::LoadSavegame() {
  return Utilities::IOHandler::LoadData(folder, fileName, Savegame{}, extension);
}

void SavegameHandler::CheckSavegame() {
  // A filled record ends the check at once, so the file is read only one time and unsaved changes
  // are not overwritten by a second load.
  if (savegame) return;
  try {
    savegame = LoadSavegame();
  } catch (const std::exception& error) {
    // Damaged files are handled by the loader; this is a folder or file that cannot be
    // read now. It is left for the next start, and this session must not replace it.
    engine::Log::Error(std::string("Savegame could not be loaded, progress will not be saved: ") + error.what());
    // The new record below lets play go on, while this flag makes SaveSavegame refuse to write.
    // Nothing clears it, so later saves of the player's own record keep reporting failure.
    storageUnavailable = true;
    savegame = Savegame{};
  }
}

Savegame* SavegameHandler::Live() {
  SavegameHandler* handler = Instance();
  if (!handler) return nullptr;
  handler->CheckSavegame();
  return &*handler->savegame;
}

Savegame* SavegameHandler::GetSavegame() { return Live(); }

void SavegameHandler::SetSavegame(Savegame s) {
  if (Savegame* live = Live()) {
    *live = std::move(s);
    SaveSavegame();
  }
}

bool SavegameHandler::SaveSavegame() {
  SavegameHandler* handler = Instance();
  if (!handler) return false;
  handler->CheckSavegame();
  if (handler->playersOwn) return true;
  if (handler->storageUnavailable) {
    engine::Log::Error("Savegame not saved: the savegame file could not be loaded.");
  } else {
    try {
      if (Utilities::IOHandler::SaveData(folder, fileName, *handler->savegame, extension)) {
        // Where files live in memory (a browser tab) the save lasts only once the platform has stored it.
        engine::Platform::PersistDataFolder([](bool stored) {
          if (stored) return;
          engine::Log::Error("Savegame not stored by the platform, progress is kept until the next save.");
          // A failure here can come after SaveSavegame has already returned true, so the listeners
          // are the only way it is reported. The instance is looked up again because the handler
          // may be gone by then.
          if (SavegameHandler* live = Instance()) live->doOnSaveFailed.Invoke();
        });
        return true;
      }
      engine::Log::Error("Savegame not saved: its folder is missing; progress is kept until the next save.");
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("Savegame not saved, progress is kept until the next save: ") + error.what());
    }
  }
  // Reached by blocked storage, a missing folder and a thrown error alike; a successful write has
  // returned before this.
  handler->doOnSaveFailed.Invoke();
  return false;
}

void SavegameHandler::BeginStandIn(Savegame standIn) {
  SavegameHandler* handler = Instance();
  if (!handler) return;
  handler->CheckSavegame();
  if (!handler->playersOwn) handler->playersOwn = std::move(handler->savegame);
  handler->savegame = std::move(standIn);
}

void SavegameHandler::EndStandIn() {
  SavegameHandler* handler = Instance();
  if (!handler || !handler->playersOwn) return;
  handler->savegame = std::move(handler->playersOwn);
  // Moving from an optional leaves it filled with a moved-from record. Without the reset
  // HasStandIn would stay true and saving would stay switched off.
  handler->playersOwn.reset();
}

bool SavegameHandler::HasStandIn() {
  const SavegameHandler* handler = Instance();
  return handler && handler->playersOwn;
}

void SavegameHandler::RemoveDoOnSaveFailedDelegate(const void* owner) {
  if (SavegameHandler* handler = Instance()) handler->doOnSaveFailed.Remove(owner);
}

int32_t SavegameHandler::GetUserId() { return Read([](const Savegame& s) { return s.Id(); }); }
void SavegameHandler::SetUserId(int32_t id) {
  if (Savegame* s = Live()) s->SetId(id);
}
// Only -1 means not registered; any other id, 0 included, counts as registered.
bool SavegameHandler::IsUserRegistered() { return GetUserId() != -1; }
void SavegameHandler::SetUsername(const std::string& name) {
  if (Savegame* s = Live()) s->SetName(name);
}
std::string SavegameHandler::GetUsername() { return Read([](const Savegame& s) { return s.Name().value_or(""); }); }
void SavegameHandler::SetDownloadCode(const std::string& value) {
  if (Savegame* s = Live()) s->SetDownloadCode(value);
}
std::string SavegameHandler::GetDownloadCode() {
  return Read([](const Savegame& s) { return s.DownloadCode().value_or(""); });
}
bool SavegameHandler::PlayedTutorial() { return Read([](const Savegame& s) { return s.PlayedTutorial(); }); }
void SavegameHandler::PlayedTutorial(bool played) {
  if (Savegame* s = Live()) s->SetPlayedTutorial(played);
}

int32_t SavegameHandler::GetCurrentHealthLevel() { return Read([](const Savegame& s) { return s.HealthLevel(); }); }
int32_t SavegameHandler::IncreaseHealthLevel() {
  return Increase(Live(), &Savegame::HealthLevel, &Savegame::SetHealthLevel, Savegame::maxLevel);
}
void SavegameHandler::SetHealthLevel(int32_t value) {
  if (Savegame* s = Live()) s->SetHealthLevel(value);
}

int32_t SavegameHandler::GetCurrentInvincibilityLevel() {
  return Read([](const Savegame& s) { return s.InvincibilityLevel(); });
}
int32_t SavegameHandler::IncreaseInvincibilityLevel() {
  return Increase(Live(), &Savegame::InvincibilityLevel, &Savegame::SetInvincibilityLevel, Savegame::maxLevel);
}
void SavegameHandler::SetInvincibilityLevel(int32_t value) {
  if (Savegame* s = Live()) s->SetInvincibilityLevel(value);
}

int32_t SavegameHandler::GetCurrentDamageLevel() { return Read([](const Savegame& s) { return s.WeaponDamageLevel(); }); }
int32_t SavegameHandler::IncreaseDamageLevel() {
  return Increase(Live(), &Savegame::WeaponDamageLevel, &Savegame::SetWeaponDamageLevel, Savegame::maxLevel);
}
void SavegameHandler::SetDamageLevel(int32_t value) {
  if (Savegame* s = Live()) s->SetWeaponDamageLevel(value);
}

int32_t SavegameHandler::GetCurrentOverheatLevel() {
  return Read([](const Savegame& s) { return s.WeaponOverheatLevel(); });
}
// Capped by its own maximum, not by the maxLevel that the other three upgrades share.
int32_t SavegameHandler::IncreaseoverheatLevel() {
  return Increase(Live(), &Savegame::WeaponOverheatLevel, &Savegame::SetWeaponOverheatLevel, Savegame::maximumWeaponOverheatLevel);
}
void SavegameHandler::SetOerheatLevel(int32_t value) {
  if (Savegame* s = Live()) s->SetWeaponOverheatLevel(value);
}

int32_t SavegameHandler::GetCurrentPlayerLevel() {
  return Read([](const Savegame& s) { return s.GetCurrentCharacterLevel(); });
}

int32_t SavegameHandler::GetCoins() { return Read([](const Savegame& s) { return s.Currency(); }); }
void SavegameHandler::AddCoins(int32_t amount) {
  if (Savegame* s = Live()) s->SetCurrency(Wrap(int64_t(s->Currency()) + amount));
}
bool SavegameHandler::RemoveCoins(int32_t amount) {
  Savegame* s = Live();
  // Computed in 64 bits so the difference cannot overflow before the test. With a balance of 50,
  // removing 50 leaves 0 and succeeds, while removing 51 would give -1 and is refused.
  if (!s || int64_t(s->Currency()) - amount < 0) return false;
  s->SetCurrency(Wrap(int64_t(s->Currency()) - amount));
  return true;
}

void SavegameHandler::AddLevelToUnlockedList(int32_t level, bool unlocked) {
  Savegame* s = Live();
  if (!s) return;
  const bool* stored = s->levelUnlocked.Find(level);
  // Unlocking goes one way: a stored true survives a later false. Passing false for a level
  // without an entry creates a locked one.
  s->levelUnlocked.Set(level, stored ? (*stored || unlocked) : unlocked);
}
bool SavegameHandler::GetLevelUnlocked(int32_t level) {
  return Read([level](const Savegame& s) {
    const bool* stored = s.levelUnlocked.Find(level);
    return stored && *stored;
  });
}

void SavegameHandler::SetHighscore(int32_t lvlId, int64_t score) {
  SavegameHandler* handler = Instance();
  if (!handler) return;
  // Has to come first: it calls CheckSavegame, which fills the optional that the next line
  // dereferences.
  handler->IncreaseTotalScoreAmount(score);
  Savegame& s = *handler->savegame;
  const int64_t* stored = s.highscore.Find(lvlId);
  // With 900 stored, a score of 700 still adds 700 to the total but leaves 900 as the best. A
  // level without an entry takes the score as it is, even 0, and HighscoreIsAvailable is true from
  // then on.
  s.highscore.Set(lvlId, stored && *stored > score ? *stored : score);
}
int64_t SavegameHandler::GetHighscore(int32_t lvlId) {
  return Read([lvlId](const Savegame& s) {
    const int64_t* stored = s.highscore.Find(lvlId);
    return stored ? *stored : int64_t(0);
  });
}
bool SavegameHandler::HighscoreIsAvailable(int32_t lvlId) {
  return Read([lvlId](const Savegame& s) { return s.highscore.Contains(lvlId); });
}
std::optional<API::Highscore::HighScore> SavegameHandler::GetHighscoreObject(int32_t lvlId) {
  return Read([lvlId](const Savegame& s) -> std::optional<API::Highscore::HighScore> {
    const int64_t* stored = s.highscore.Find(lvlId);
    // Tells a level without an entry apart from a stored best of 0, which GetHighscore cannot do.
    if (!stored) return std::nullopt;
    return API::Highscore::HighScore(s.Id(), *stored, lvlId);
  });
}
void SavegameHandler::SetHighscoreUploaded(int32_t lvlId, bool uploaded) {
  // Kept apart from the score: SetHighscore leaves this flag as it was, even when it stores a
  // better score.
  if (Savegame* s = Live()) s->currentHighscoreIsUploaded.Set(lvlId, uploaded);
}
bool SavegameHandler::IsHighscoreUploaded(int32_t lvlId) {
  return Read([lvlId](const Savegame& s) {
    const bool* stored = s.currentHighscoreIsUploaded.Find(lvlId);
    return stored && *stored;
  });
}

void SavegameHandler::KilledEnemies(int32_t amount) {
  if (Savegame* s = Live()) s->SetTotalEnemiesKilled(WrapAdd(s->TotalEnemiesKilled(), amount));
}
int64_t SavegameHandler::GetKilledEnemiesAmount() { return Read([](const Savegame& s) { return s.TotalEnemiesKilled(); }); }

void SavegameHandler::IncreaseTotalScoreAmount(int64_t amount) {
  // Works on the member directly instead of through Live, so it has to make sure of the record
  // itself.
  CheckSavegame();
  savegame->SetTotalCollectedScore(WrapAdd(savegame->TotalCollectedScore(), amount));
}
int64_t SavegameHandler::GetTotalScore() { return Read([](const Savegame& s) { return s.TotalCollectedScore(); }); }

}  // namespace TavrelGames::Aerowisp::Data
