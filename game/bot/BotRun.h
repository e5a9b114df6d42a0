#pragma once
// A headless play-through of one level by the bot: counts what happened, and when
// the player has died it presses the game-over menu's retry button after a
// moment, as a player would. Plugs into the frame as an engine module.

#include <cstdint>
#include <map>
#include <string>

#include "engine/app/Engine.h"
#include "game/bot/CreatureTally.h"
#include "game/bot/PickUpTally.h"

namespace TavrelGames::Aerowisp::Bot {

struct BotSummary {
  uint64_t frames = 0;
  double simulatedSeconds = 0;
  int64_t score = 0;
  int64_t kills = 0;
  int deaths = 0;
  double firstDeathSeconds = -1;  // level time of the first death; -1: none
  int64_t coins = 0;
  size_t peakEnemiesAlive = 0;
  size_t peakBulletsActive = 0;
  std::map<std::string, PickUpCounts> pickUps;  // by kind, over all sessions
  std::map<std::string, CreatureCounts> creatures;  // by kind, over all sessions

  // "frames 9000, simulated seconds 300.0, score ..., kills ..., ..., pick-ups CoinPickUp 9/4, ..."
  // (dropped/collected)
  std::string ToLine() const;
  // "creatures AlienCreatureAI in place 3/40 killed 12, ..." (spans in place/movable spans)
  std::string CreaturesLine() const;
};

// How the bot plays: hunting creatures (PlayerBot) or flying straight through (FlyThroughBot).
enum class BotStyle { Hunt, FlyThrough };

class BotRun : public engine::EngineModule {
 public:
  // Adds the bot to input player 0.
  explicit BotRun(BotStyle style = BotStyle::Hunt);

  void EndFrame() override;
  BotSummary Summary() const;

  // Unscaled seconds the dead player's level stays on screen before the retry.
  float retryDelaySeconds = 1.0f;

 private:
  void CountSession(BotSummary& into) const;

  BotSummary totals_;   // sessions already over
  PickUpTally pickUps_;
  CreatureTally creatures_;
  float deadSeconds_ = 0;
  bool retrying_ = false;
};

}  // namespace TavrelGames::Aerowisp::Bot
