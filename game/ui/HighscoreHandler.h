#pragma once
// The in-level score label: shows the level's running score whenever it changes.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::UI {

class HighscoreHandler : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.HighscoreHandler";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> myDisplay;  // the label's container
  engine::Ref<engine::UiImage> myImage;       // the label's background
  engine::Ref<engine::UiText> textGui;        // the score

  void ScoreUpdate(int64_t score);

 protected:
  static constexpr float fadeSeconds = 1;  // game time

  void OnActivate() override;
  void OnDeactivate() override;
  // Scene bindings may call these by name.
  void FadeIn();
  void FadeOut();
};

}  // namespace TavrelGames::UI
