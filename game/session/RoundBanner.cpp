/*
 * Compares the round counter of the scene's NormalMode with the last round announced, in every
 * frame, and shows the banner when the counter is ahead. Show starts a countdown that OnFrame runs
 * down to Hide.
 */
#include "game/session/RoundBanner.h"

#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/localization/Manager.h"
#include "game/session/GameHandler.h"
#include "game/session/NormalMode.h"

namespace TavrelGames::Aerowisp::GameMode {

using Data::GameHandler;

void RoundBanner::Reflect(engine::TypeBuilder& t) {
  t.Field("banner", &RoundBanner::banner).Field("text", &RoundBanner::text).Field("showSeconds", &RoundBanner::showSeconds);
}

// shownRound_ is kept, so switching the component off and on does not announce the same round
// again.
void RoundBanner::OnActivate() { Hide(); }

void RoundBanner::OnFrame() {
  // Only Normal mode plays rounds; a level's rounds object switches its first entry in every mode.
  const NormalMode* rounds =
      GameHandler::GetLevelMode() == UI::LevelMode::Normal ? world().FindComponentOfType<NormalMode>() : nullptr;
  // NextRound has already raised the counter, so the first round reads as 1. If it rises twice
  // between two frames, only the later round is announced.
  if (rounds && rounds->currentRound > shownRound_) Show(rounds->currentRound);
  if (secondsLeft_ > 0) {
    secondsLeft_ -= engine::Time::DeltaTime();
    if (secondsLeft_ <= 0) Hide();
  }
}

void RoundBanner::Show(int32_t round) {
  shownRound_ = round;
  // Has to be above 0, because OnFrame hides the banner only at the end of a running countdown.
  secondsLeft_ = showSeconds;
  if (engine::UiText* label = text.get())
    label->text = Localization::Manager::GetLocalizedValueOr(roundTextKey, "Round") + " " + std::to_string(round);
  if (engine::GameObject* shown = banner.get()) shown->SetActive(true);
}

void RoundBanner::Hide() {
  secondsLeft_ = 0;
  if (engine::GameObject* shown = banner.get()) shown->SetActive(false);
}

}  // namespace TavrelGames::Aerowisp::GameMode
