#pragma once
// Plays a level's record inside the running game: the player's own savegame waits
// aside (nothing is saved meanwhile), the level starts as it did for the record
// holder (their progress, the seed, a fresh clock), player 0
// reads the record's input, and a banner covers the level's own controls. At the
// record's end, on the back button or Escape, or when the level leaves by itself,
// everything is given back and the main menu comes again. Each checksum the record
// carries is compared; a run that no longer matches is logged and plays on.
// An engine module: the program installs it once, and it idles until asked.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Ref.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/scene/GameObject.h"
#include "game/watch/WatchedRecord.h"

namespace TavrelGames::Aerowisp::Watch {

// How the last watch went.
struct WatchOutcome {
  std::uint64_t framesPlayed = 0;
  std::size_t checksumsMatched = 0;  // until the first that differed
  std::optional<std::string> drift;  // the first difference
  bool reachedEnd = false;           // played to the record's last frame
};

class RecordWatch : public engine::EngineModule {
 public:
  static constexpr const char* kBannerTemplate = "UI/Prefabs/WatchBannerUi";
  static constexpr const char* kMainMenuScene = "MainMenu";

  explicit RecordWatch(engine::Engine& engine) : engine_(engine) {}
  // The running engine's, or nullptr.
  static RecordWatch* Current();

  // Plays `record` from the end of this frame on; `onMenuBack` runs once the main menu is back.
  void Watch(WatchedRecord record, std::function<void()> onMenuBack);
  // Ends the watch at the end of this frame (before it started: it does not start).
  void Stop();
  bool watching() const { return state_ != State::Idle; }
  const WatchOutcome& outcome() const { return outcome_; }

  void EndFrame() override;

 private:
  enum class State { Idle, Starting, Playing, Ending, Returning };
  void Start();
  void Compare();
  void End();
  void ShowBanner();

  engine::Engine& engine_;
  State state_ = State::Idle;
  std::optional<WatchedRecord> record_;
  std::function<void()> onMenuBack_;
  std::unique_ptr<engine::ReplayPlayer> player_;
  engine::Ref<engine::GameObject> banner_;
  WatchOutcome outcome_;
};

}  // namespace TavrelGames::Aerowisp::Watch
