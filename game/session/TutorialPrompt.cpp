/*
 * Reacts to a trigger contact by switching which panel is active among the children of one parent
 * object.
 */
#include "game/session/TutorialPrompt.h"

#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp {

void TutorialPrompt::Reflect(engine::TypeBuilder& t) { t.Field("prompt", &TutorialPrompt::prompt); }

void TutorialPrompt::OnTriggerBegin(const engine::Collision& collision) {
  engine::GameObject* shown = prompt.get();
  if (!collision.CompareTag("Player") || !shown) return;
  // A prompt without a parent has no siblings to hide and is simply shown.
  if (engine::GameObject* board = shown->parent())
    for (engine::GameObject* other : board->children())
      if (other != shown) other->SetActive(false);
  shown->SetActive(true);
}

}  // namespace TavrelGames::Aerowisp
