/*
 * Adds the UI component types to a type registry.
 */
#include "engine/ui/UiRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  // DisplayLayer stands for the whole list: if it is registered, the rest is taken as done and a
  // repeated call changes nothing.
  if (registry.Find(typeid(DisplayLayer))) return;
  registry.Add<DisplayLayer>();
  registry.Add<UiRect>();
  registry.Add<UiImage>();
  registry.Add<UiText>();
  registry.Add<UiButton>();
  registry.Add<UiInputField>();
  registry.Add<UiSlider>();
}

}  // namespace engine
