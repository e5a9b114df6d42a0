/*
 * Switches a menu's panel on and off and exposes the panel and both operations by name; without a
 * panel, both calls do nothing.
 */
#include "game/overlays/BaseMenu.h"

#include "engine/scene/FieldCodec.h"

namespace TavrelGames::UI {

void BaseMenu::Reflect(engine::TypeBuilder& t) {
  t.Field("myPanel", &BaseMenu::myPanel).Operation("Open", &BaseMenu::Open).Operation("Close", &BaseMenu::Close);
}

void BaseMenu::Open() {
  if (engine::GameObject* panel = myPanel.get()) panel->SetActive(true);
}

void BaseMenu::Close() {
  if (engine::GameObject* panel = myPanel.get()) panel->SetActive(false);
}

}  // namespace TavrelGames::UI
