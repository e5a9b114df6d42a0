#pragma once
// Owns the one live savegame record; the only way the game reads or changes
// progress. Loads the record when created; writes the file only when asked
// (SaveSavegame, or SetSavegame). All operations are static and act on the
// instance; once the application quits they read defaults and change nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/HighScore.h"
#include "game/core/ListenerList.h"
#include "game/core/Singleton.h"
#include "game/persistence/Savegame.h"

namespace TavrelGames::Aerowisp::Data {

class SavegameHandler : public Utilities::Singleton<SavegameHandler> {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Data.SavegameHandler";

  // Record and file
  // The live record itself (not a copy); nullptr once the application quits.
  static Savegame* GetSavegame();
  // Makes the record live and writes it.
  static void SetSavegame(Savegame s);
  // Writes the live record to the savegame file. A write that fails is logged with
  // its reason and tells the save-failed listeners; the live record, the file and
  // its backup stay as they were, and the next save tries again. False then.
  static bool SaveSavegame();
  using DoOnSaveFailed = Utilities::ListenerList<>;
  // A scene owner's listener ends with it (see ListenerList).
  template <class Owner>
  static void AddDoOnSaveFailedDelegate(const Owner* owner, DoOnSaveFailed::Callback callback) {
    if (SavegameHandler* handler = Instance()) handler->doOnSaveFailed.Add(owner, std::move(callback));
  }
  static void RemoveDoOnSaveFailedDelegate(const void* owner);

  // Another player's progress, lent for watching their run: `standIn` is the live
  // record until EndStandIn gives the player's own back as it was. Nothing is
  // written meanwhile (a save does nothing and reports no failure).
  static void BeginStandIn(Savegame standIn);
  static void EndStandIn();
  static bool HasStandIn();

  // Identity
  static int32_t GetUserId();
  static void SetUserId(int32_t id);
  static bool IsUserRegistered();
  static void SetUsername(const std::string& name);
  // "" when the record holds no name.
  static std::string GetUsername();
  static void SetDownloadCode(const std::string& value);
  static std::string GetDownloadCode();
  static bool PlayedTutorial();
  static void PlayedTutorial(bool played);

  // Upgrade levels: Increase stops at the maximum and returns the new level; Set is unbounded.
  static int32_t GetCurrentHealthLevel();
  static int32_t IncreaseHealthLevel();
  static void SetHealthLevel(int32_t value);
  static int32_t GetCurrentInvincibilityLevel();
  static int32_t IncreaseInvincibilityLevel();
  static void SetInvincibilityLevel(int32_t value);
  static int32_t GetCurrentDamageLevel();
  static int32_t IncreaseDamageLevel();
  static void SetDamageLevel(int32_t value);
  static int32_t GetCurrentOverheatLevel();
  static int32_t IncreaseoverheatLevel();
  static void SetOerheatLevel(int32_t value);
  // Sum of the four levels minus 4.
  static int32_t GetCurrentPlayerLevel();

  // Coins
  static int32_t GetCoins();
  static void AddCoins(int32_t amount);
  // False (and no change) when the balance would go below 0.
  static bool RemoveCoins(int32_t amount);

  // Levels, highscores and totals; a level without an entry reads as 0 / false.
  static void AddLevelToUnlockedList(int32_t level, bool unlocked);
  static bool GetLevelUnlocked(int32_t level);
  // Adds the score to the total, then keeps the better of the stored best and the score.
  static void SetHighscore(int32_t lvlId, int64_t score);
  static int64_t GetHighscore(int32_t lvlId);
  static bool HighscoreIsAvailable(int32_t lvlId);
  static std::optional<API::Highscore::HighScore> GetHighscoreObject(int32_t lvlId);
  static void SetHighscoreUploaded(int32_t lvlId, bool uploaded);
  static bool IsHighscoreUploaded(int32_t lvlId);
  static void KilledEnemies(int32_t amount);
  static int64_t GetKilledEnemiesAmount();
  static int64_t GetTotalScore();

 protected:
  void OnCreate() override;

 private:
  static Savegame LoadSavegame();
  void CheckSavegame();
  void IncreaseTotalScoreAmount(int64_t amount);
  // The live record, loaded on demand; nullptr once the application quits.
  static Savegame* Live();
  // Reads a value of the live record, or of a new record once the application quits.
  template <class F>
  static auto Read(F read) {
    static const Savegame fallback;
    const Savegame* s = Live();
    return read(s ? *s : fallback);
  }

  std::optional<Savegame> savegame;
  std::optional<Savegame> playersOwn;  // set aside while a stand-in is live
  // Set when the file could not be read at all (not merely damaged): nothing is
  // written then, so that a player's file is never replaced by a new record.
  bool storageUnavailable = false;
  DoOnSaveFailed doOnSaveFailed;
};

}  // namespace TavrelGames::Aerowisp::Data
