/*
 * Exposes the close button to the scene data and binds its click.
 */
#include "game/ui/settings/CreditsPanel.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::UI {

void CreditsPanel::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &CreditsPanel::closeButton);
}

void CreditsPanel::Initialize() {
  // With no button set, no listener is added here.
  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
}

}  // namespace TavrelGames::Aerowisp::UI
