#pragma once
// The three pop-ups a level button opens, shared by every button of the menu:
// buy the level for coins, read why it is still locked, or read the level
// mode's description and press play.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::UI {

class LevelButtonClickedMenu : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.LevelButtonClickedMenu";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> unlockLevelPanel;
  engine::Ref<engine::UiButton> unlockButton;
  engine::Ref<engine::UiButton> closeUnlockPanelButton;
  engine::Ref<engine::UiText> costText;
  engine::Ref<engine::GameObject> playLevelPanel;
  engine::Ref<engine::UiButton> playButton;
  engine::Ref<engine::UiButton> closePlayLevelPanelButton;
  engine::Ref<engine::UiText> infoText;
  engine::Ref<engine::GameObject> unlockConditionalPanel;
  engine::Ref<engine::UiButton> closeUnlockConditionalPanelButton;
  engine::Ref<engine::UiText> unlockInfoText;

  // The unlock button is pressable only while the player can pay `price`.
  void ShowUnlockPanel(int price, std::function<void()> DoOnSuccessfullUnlock);
  void ShowUnlockPanelForConditions(const std::string& info);
  // `level` is not used; the panel stays open while the level's scene loads.
  void ShowPlayLevelPanel(int level, std::function<void()> DoOnPlayCLicked, const std::string& infotextDescription);

 protected:
  void OnCreate() override;
};

}  // namespace TavrelGames::Aerowisp::UI
