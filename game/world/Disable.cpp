/*
 * Exposes DisableObject as a named operation that deactivates the configured target, and does
 * nothing when no target is set.
 */
#include "game/world/Disable.h"

#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Utilities::Scripts {

void Disable::Reflect(engine::TypeBuilder& t) {
  t.Field("goToDisable", &Disable::goToDisable).Operation("DisableObject", &Disable::DisableObject);
}

void Disable::DisableObject() {
  if (engine::GameObject* target = goToDisable.get()) target->SetActive(false);
}

}  // namespace TavrelGames::Utilities::Scripts
