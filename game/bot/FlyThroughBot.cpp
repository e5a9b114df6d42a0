#include "game/bot/FlyThroughBot.h"

#include "engine/scene/GameObject.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Bot {

void FlyThroughBot::Update(float unscaledSeconds) {
  values_ = {.move = {1, 0}, .fire = true};
  const engine::GameObject* player = Data::GameHandler::PlayerObject.get();
  if (!player || !player->activeInHierarchy()) {
    furthestX_ = -1e9f;  // a new life starts where the level starts
    return;
  }
  const float x = player->transform().position().x;
  if (x > furthestX_ + 0.05f) {
    furthestX_ = x;
    withoutProgress_ = 0;
  } else {
    withoutProgress_ += unscaledSeconds;
  }
  if (turnLeft_ <= 0 && withoutProgress_ > blockedSeconds) {
    // A turn that did not free the way is followed by one the other way, twice as long.
    turnLeft_ = turnSeconds * (withoutProgress_ > blockedSeconds + turnSeconds ? 2.0f : 1.0f);
    if (withoutProgress_ > blockedSeconds + turnSeconds) vertical_ = -vertical_;
  }
  if (turnLeft_ > 0) {
    turnLeft_ -= unscaledSeconds;
    values_.move.y = vertical_;
    if (withoutProgress_ == 0) turnLeft_ = 0;  // free again
  }
}

}  // namespace TavrelGames::Aerowisp::Bot
