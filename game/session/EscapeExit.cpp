/*
 * Guides the player to the exit and pays out once on arrival. OnFrame rewrites the route label
 * until the player's trigger contact sets reached_, which stops the label updates and blocks a
 * second payment. The contact then credits score and coins to GameHandler and schedules Leave,
 * which closes the session.
 */
#include "game/session/EscapeExit.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "game/localization/Manager.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::GameMode {
namespace {
constexpr const char* kArrowRight = "\u2192";
constexpr const char* kArrowLeft = "\u2190";
}  // namespace

using Data::GameHandler;

void EscapeExit::Reflect(engine::TypeBuilder& t) {
  t.Field("routeText", &EscapeExit::routeText)
      .Field("exitPoints", &EscapeExit::exitPoints)
      .Field("exitCoins", &EscapeExit::exitCoins)
      .Field("parSeconds", &EscapeExit::parSeconds)
      .Field("pointsPerSecondUnderPar", &EscapeExit::pointsPerSecondUnderPar)
      .Field("leaveDelaySeconds", &EscapeExit::leaveDelaySeconds)
      .Operation("Leave", &EscapeExit::Leave);
}

void EscapeExit::OnStart() {
  exitText_ = Localization::Manager::GetLocalizedValueOr(exitTextKey, "Exit");
  reachedText_ = Localization::Manager::GetLocalizedValueOr(reachedTextKey, "You escaped!");
}

int32_t EscapeExit::DistanceLeft() const {
  const engine::GameObject* player = GameHandler::PlayerObject.get();
  if (reached_ || !player) return 0;
  // Only the horizontal distance counts, rounded to the nearest whole unit: 12.6 shows as 13.
  return static_cast<int32_t>(std::lround(std::fabs(transform().position().x - player->transform().position().x)));
}

void EscapeExit::OnFrame() {
  engine::UiText* label = routeText.get();
  const engine::GameObject* player = GameHandler::PlayerObject.get();
  if (reached_ || !label || !player) return;
  const bool right = transform().position().x >= player->transform().position().x;
  label->text = std::string(right ? kArrowRight : kArrowLeft) + " " + exitText_ + " " +
                std::to_string(DistanceLeft()) + " m";
}

void EscapeExit::OnTriggerBegin(const engine::Collision& collision) {
  if (reached_ || !collision.CompareTag("Player")) return;
  const GameHandler* session = GameHandler::Instance();
  if (!session) return;  // the program is closing
  // Set only once the session is known to exist, and before paying, so a repeated contact cannot
  // pay again.
  reached_ = true;
  const float secondsSaved = std::max(0.0f, parSeconds - session->timeCounter);
  // The cast drops the fraction before multiplying. With the default values, arriving at 90.5
  // seconds saves 29.5, counted as 29, and pays 5000 + 29 * 50 = 6450. At or over par only
  // exitPoints is paid.
  const int64_t points = exitPoints + static_cast<int64_t>(secondsSaved) * pointsPerSecondUnderPar;
  GameHandler::AddScore(points);
  GameHandler::AddCoin(exitCoins);
  // Stays on the label until the level is left, because OnFrame no longer writes once reached_ is
  // set.
  if (engine::UiText* label = routeText.get()) label->text = reachedText_ + " +" + std::to_string(points);
  CallLater("Leave", leaveDelaySeconds);
}

void EscapeExit::Leave() { GameHandler::UploadResultAndLoadMainMenu(); }

}  // namespace TavrelGames::Aerowisp::GameMode
