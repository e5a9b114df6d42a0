/*
 * Keeps one index into a list of panels and moves it by hiding the current panel and showing the
 * next. Both arrows and OpenLevelPage go through the same click methods, so wrapping is decided
 * there and ShowPanel receives a finished index.
 */
#include "game/ui/menu/LevelSelectMenu.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/ui/menu/LevelButton.h"

namespace TavrelGames::Aerowisp::UI {

void LevelSelectMenu::Reflect(engine::TypeBuilder& t) {
  t.Field("levelPanels", &LevelSelectMenu::levelPanels)
      .Field("nextButton", &LevelSelectMenu::nextButton)
      .Field("previousButton", &LevelSelectMenu::previousButton)
      .Field("currentLevelPanelIndex", &LevelSelectMenu::currentLevelPanelIndex)
      .Operation("OnClickNext", &LevelSelectMenu::OnClickNext)
      .Operation("OnClickPrevious", &LevelSelectMenu::OnClickPrevious);
}

void LevelSelectMenu::OnCreate() {
  if (engine::UiButton* button = nextButton.get()) button->onClick.AddListener([this] { OnClickNext(); });
  if (engine::UiButton* button = previousButton.get()) button->onClick.AddListener([this] { OnClickPrevious(); });
  amountOfLevelPanels = static_cast<int32_t>(levelPanels.size());
  // An index outside the list falls back to the first panel, for example 5 with three panels
  // becomes 0. ShowPanel indexes the list without a check of its own and relies on this.
  if (currentLevelPanelIndex < 0 || currentLevelPanelIndex >= amountOfLevelPanels) currentLevelPanelIndex = 0;
  if (amountOfLevelPanels == 1)
    for (engine::UiButton* button : {nextButton.get(), previousButton.get()})
      if (button) button->interactable = false;
}

void LevelSelectMenu::ShowPanel(int32_t index) {
  // With no panels, OnClickPrevious passes -1 and OnClickNext passes 0, and neither may reach the
  // list.
  if (amountOfLevelPanels == 0) return;
  if (engine::GameObject* panel = levelPanels[currentLevelPanelIndex].get()) panel->SetActive(false);
  currentLevelPanelIndex = index;
  if (engine::GameObject* panel = levelPanels[currentLevelPanelIndex].get()) panel->SetActive(true);
}

void LevelSelectMenu::OnClickNext() {
  // With three panels, index 2 gives 3 < 3, which is false, so paging continues at 0.
  ShowPanel(currentLevelPanelIndex + 1 < amountOfLevelPanels ? currentLevelPanelIndex + 1 : 0);
}

void LevelSelectMenu::OnClickPrevious() {
  ShowPanel(currentLevelPanelIndex - 1 >= 0 ? currentLevelPanelIndex - 1 : amountOfLevelPanels - 1);
}

// Turns pages until the button is active in the hierarchy, then acts as if it had been clicked.
// The turns are capped at the number of panels, one full round, because a button that has hidden
// itself never becomes active; in that case no page opens. Only the first button with this level
// is considered.
void LevelSelectMenu::OpenLevelPage(int32_t level) {
  engine::World& world = engine::World::Current();
  const auto menus = world.FindComponentsOfType<LevelSelectMenu>(false);
  for (LevelButton* button : world.FindComponentsOfType<LevelButton>(true)) {
    if (button->levelToLoad != level) continue;
    for (int32_t turned = 0; !menus.empty() && !button->gameObject().activeInHierarchy() &&
                             turned < menus.front()->amountOfLevelPanels;
         ++turned)
      menus.front()->OnClickNext();
    if (button->gameObject().activeInHierarchy()) button->OnClick();
    return;
  }
}

}  // namespace TavrelGames::Aerowisp::UI
