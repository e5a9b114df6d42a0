#include "game/ui/menu/LevelButtonClickedMenu.h"

#include <utility>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::UI {
namespace {

void Hide(const engine::Ref<engine::GameObject>& panel) {
  if (engine::GameObject* object = panel.get()) object->SetActive(false);
}

void Show(const engine::Ref<engine::GameObject>& panel) {
  if (engine::GameObject* object = panel.get()) object->SetActive(true);
}

void HideOnClick(const engine::Ref<engine::UiButton>& button, const engine::Ref<engine::GameObject>& panel) {
  if (engine::UiButton* b = button.get()) b->onClick.AddListener([panel] { Hide(panel); });
}

}  // namespace

void LevelButtonClickedMenu::Reflect(engine::TypeBuilder& t) {
  t.Field("unlockLevelPanel", &LevelButtonClickedMenu::unlockLevelPanel)
      .Field("unlockButton", &LevelButtonClickedMenu::unlockButton)
      .Field("closeUnlockPanelButton", &LevelButtonClickedMenu::closeUnlockPanelButton)
      .Field("costText", &LevelButtonClickedMenu::costText)
      .Field("playLevelPanel", &LevelButtonClickedMenu::playLevelPanel)
      .Field("playButton", &LevelButtonClickedMenu::playButton)
      .Field("closePlayLevelPanelButton", &LevelButtonClickedMenu::closePlayLevelPanelButton)
      .Field("infoText", &LevelButtonClickedMenu::infoText)
      .Field("unlockConditionalPanel", &LevelButtonClickedMenu::unlockConditionalPanel)
      .Field("closeUnlockConditionalPanelButton", &LevelButtonClickedMenu::closeUnlockConditionalPanelButton)
      .Field("unlockInfoText", &LevelButtonClickedMenu::unlockInfoText);
}

void LevelButtonClickedMenu::OnCreate() {
  HideOnClick(closeUnlockPanelButton, unlockLevelPanel);
  HideOnClick(closePlayLevelPanelButton, playLevelPanel);
  HideOnClick(closeUnlockConditionalPanelButton, unlockConditionalPanel);
}

void LevelButtonClickedMenu::ShowUnlockPanel(int price, std::function<void()> DoOnSuccessfullUnlock) {
  if (engine::UiText* text = costText.get()) text->text = std::to_string(price);
  Show(unlockLevelPanel);
  engine::UiButton* button = unlockButton.get();
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->interactable = Data::SavegameHandler::GetCoins() >= price;
  engine::Ref<engine::GameObject> panel = unlockLevelPanel;
  button->onClick.AddListener([unlock = std::move(DoOnSuccessfullUnlock), panel] {
    if (unlock) unlock();
    Hide(panel);
  });
}

void LevelButtonClickedMenu::ShowUnlockPanelForConditions(const std::string& info) {
  if (engine::UiText* text = unlockInfoText.get()) text->text = info;
  Show(unlockConditionalPanel);
}

void LevelButtonClickedMenu::ShowPlayLevelPanel(int /*level*/, std::function<void()> DoOnPlayCLicked,
                                                const std::string& infotextDescription) {
  if (engine::UiText* text = infoText.get()) text->text = infotextDescription;
  if (engine::UiButton* button = playButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([play = std::move(DoOnPlayCLicked)] {
      if (play) play();
    });
  }
  Show(playLevelPanel);
}

}  // namespace TavrelGames::Aerowisp::UI
