#pragma once
// Pages through the level panels with two arrow buttons; paging wraps around at
// both ends. The panel at index 0 is the one shown when the scene opens.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::UI {

class LevelSelectMenu : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.LevelSelectMenu";
  static void Reflect(engine::TypeBuilder& t);

  std::vector<engine::Ref<engine::GameObject>> levelPanels;
  engine::Ref<engine::UiButton> nextButton;
  engine::Ref<engine::UiButton> previousButton;
  int32_t currentLevelPanelIndex = 0;
  int32_t amountOfLevelPanels = 0;  // set when created

  void OnClickNext();
  void OnClickPrevious();
  // Pages to the button of `level` in the current scene and opens its level page.
  static void OpenLevelPage(int32_t level);

 protected:
  void OnCreate() override;

 private:
  void ShowPanel(int32_t index);
};

}  // namespace TavrelGames::Aerowisp::UI
