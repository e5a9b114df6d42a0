/*
 * Passes its settings to the game handler on creation, so that GameHandler::NextNormalRound can
 * call back into NextRound here.
 */
#include "game/session/NormalMode.h"

#include "engine/scene/FieldCodec.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::GameMode {

void NormalMode::Reflect(engine::TypeBuilder& t) {
  t.Field("spawnPosition", &NormalMode::spawnPosition)
      .Field("levelIncreasePerRound", &NormalMode::levelIncreasePerRound)
      .Field("objectsToActivate", &NormalMode::objectsToActivate)
      .Operation("NextRound", &NormalMode::NextRound);
}

void NormalMode::OnCreate() { Data::GameHandler::SetNormalModeSettings(spawnPosition, levelIncreasePerRound, this); }

void NormalMode::NextRound() {
  if (currentRound < static_cast<int32_t>(objectsToActivate.size()))
    if (engine::GameObject* entry = objectsToActivate[currentRound].get()) entry->SetActive(!entry->activeInHierarchy());
  // Counts on past the end of the list: with two entries the third call switches nothing but still
  // leaves currentRound at 3.
  ++currentRound;
}

}  // namespace TavrelGames::Aerowisp::GameMode
