/*
 * Hooks a bot into player 0's input and samples the world at the end of each frame into running
 * totals and two tallies. The same step drives the retry cycle: a dead player is left on screen
 * for a while, the session's counters are added to totals_, the retry button is clicked, and
 * retrying_ then holds until a living player appears. Summary joins those totals with the session
 * still running.
 */
#include "game/bot/BotRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "game/bot/FlyThroughBot.h"
#include "game/bot/PlayerBot.h"
#include "game/character/Health.h"
#include "game/character/PlayerHealth.h"
#include "game/overlays/UiHandler.h"
#include "game/session/GameHandler.h"
#include "game/ui/GameOverMenu.h"
#include "game/weapon/BaseBullet.h"

namespace TavrelGames::Aerowisp::Bot {
namespace {

using Character::Health;
using Data::GameHandler;

// Counts every positive health except the player's own. With a null player nothing is left out.
size_t CreaturesAlive(const engine::GameObject* player) {
  size_t alive = 0;
  for (Health* health : engine::World::Current().FindComponentsOfType<Health>())
    if (&health->gameObject() != player && health->currentHealth > 0) ++alive;
  return alive;
}

// The retry button of the game-over menu while its overlay is up.
engine::UiButton* RetryButtonShown() {
  TavrelGames::UI::UiHandler* overlays = TavrelGames::UI::UiHandler::Instance();
  if (!overlays) return nullptr;
  const auto overlay = overlays->uis.find(TavrelGames::UI::UiType::GameOver);
  // Each missing link gives null, which makes EndFrame ask again in the next frame.
  if (overlay == overlays->uis.end() || !overlay->second || !overlay->second->activeInHierarchy()) return nullptr;
  const auto* menu = overlay->second->GetComponent<UI::GameOverMenu>();
  return menu ? menu->retryButton.get() : nullptr;
}

}  // namespace

std::string BotSummary::ToLine() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "frames %llu, simulated seconds %.1f, score %lld, kills %lld, deaths %d, coins %lld, "
                "peak enemies alive %zu, peak bullets active %zu",
                static_cast<unsigned long long>(frames), simulatedSeconds, static_cast<long long>(score),
                static_cast<long long>(kills), deaths, static_cast<long long>(coins), peakEnemiesAlive,
                peakBulletsActive);
  std::string out = line;
  // The heading is the first separator, so it appears only when there is at least one kind: ",
  // pick-ups A 9/4, B 2/1" for two kinds, nothing for none.
  const char* separator = ", pick-ups ";
  for (const auto& [kind, counts] : pickUps) {
    out += separator + kind + " " + std::to_string(counts.dropped) + "/" + std::to_string(counts.collected);
    separator = ", ";
  }
  return out;
}

std::string BotSummary::CreaturesLine() const {
  std::string out = "creatures";
  const char* separator = " ";
  for (const auto& [kind, counts] : creatures) {
    out += separator + kind + " in place " + std::to_string(counts.inPlaceWindows) + "/" +
           std::to_string(counts.movableWindows) + " killed " + std::to_string(counts.kills);
    separator = ", ";
  }
  return out;
}

BotRun::BotRun(BotStyle style) {
  if (style == BotStyle::FlyThrough)
    engine::Input::Player(0).AddSource<FlyThroughBot>();
  else
    engine::Input::Player(0).AddSource<PlayerBot>();
}

// Adds instead of assigning, so it serves both the lasting totals_ and the copy made by Summary.
void BotRun::CountSession(BotSummary& into) const {
  into.score += GameHandler::GetScore();
  into.kills += GameHandler::GetKilledEnemiesThisRound();
  into.coins += GameHandler::GetCollectedCoins();
}

void BotRun::EndFrame() {
  ++totals_.frames;
  totals_.simulatedSeconds += engine::Time::DeltaTime();  // the clock itself starts again with each level
  const engine::GameObject* player = GameHandler::PlayerObject.get();
  totals_.peakEnemiesAlive = std::max(totals_.peakEnemiesAlive, CreaturesAlive(player));
  totals_.peakBulletsActive =
      std::max(totals_.peakBulletsActive, engine::World::Current().FindComponentsOfType<Weapon::BaseBullet>().size());
  pickUps_.Observe();
  creatures_.Observe(engine::Time::DeltaTime());

  const auto* health = player ? player->GetComponent<Character::PlayerHealth>() : nullptr;
  if (retrying_) {
    // The level reloads in the background; the new player shows up alive.
    if (health && health->currentHealth > 0) retrying_ = false;
    // Leaving here keeps the dead player, who may still be present while the level reloads, from
    // being counted as a second death.
    return;
  }
  // No player or no health component counts as not dead, so the wait starts again from zero.
  if (!health || health->currentHealth > 0) {
    deadSeconds_ = 0;
    return;
  }
  // Unscaled time lets the wait run out even if the game's time scale is zero.
  deadSeconds_ += engine::Time::UnscaledDeltaTime();
  engine::UiButton* retry = RetryButtonShown();
  // The wait goes on adding up while the button is absent, so a menu that shows up late is clicked
  // in the first frame it is found.
  if (deadSeconds_ < retryDelaySeconds || !retry) return;
  // The pre-increment makes this true for the first death only; later deaths leave
  // firstDeathSeconds alone.
  if (++totals_.deaths == 1) totals_.firstDeathSeconds = GameHandler::GetEndTime();
  // Must come before the click, so that the counters are saved before a retry can reset them.
  CountSession(totals_);
  deadSeconds_ = 0;
  retrying_ = true;
  retry->Click();
}

BotSummary BotRun::Summary() const {
  BotSummary summary = totals_;
  summary.pickUps = pickUps_.counts();
  summary.creatures = creatures_.counts();
  // During a retry the finished session is already in totals_. A first session that ended with
  // score 120 gives 120 here; adding it again would give 240.
  if (!retrying_) CountSession(summary);
  return summary;
}

}  // namespace TavrelGames::Aerowisp::Bot
