#pragma once
// Writes the language table's value of `key` into the text widget on its object, or
// into the caption of its button where the object has no text widget.
// While the key is not (yet) in the table it asks again once per frame; once
// found, every later activation writes the text at once.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Localization {

class LocalizedTMProText : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Localization.LocalizedTMProText";
  static void Reflect(engine::TypeBuilder& t);

  std::string key;
  engine::Ref<engine::UiText> text;      // the widget on this object, found at start
  engine::Ref<engine::UiButton> button;  // its caption is written when there is no text widget
  bool textfound = false;

 protected:
  void OnStart() override;
  void OnActivate() override { StartRoutine(GetValue()); }

 private:
  engine::Routine GetValue();
};

}  // namespace TavrelGames::Localization
