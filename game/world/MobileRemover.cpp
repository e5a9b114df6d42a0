/*
 * Destroys the object that carries the component when its start step runs.
 */
#include "game/world/MobileRemover.h"

#include "engine/scene/GameObject.h"

namespace TavrelGames::Utilities {

void MobileRemover::OnStart() { engine::Destroy(&gameObject()); }

}  // namespace TavrelGames::Utilities
