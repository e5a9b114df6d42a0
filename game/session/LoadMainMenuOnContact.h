#pragma once
// The tutorial's end: a trigger area that takes the player to the main menu. It
// reports the tutorial's start when it becomes active and its completion when
// the player enters; the menu loads only once however often the player touches it,
// `secondsBeforeLoading` after the touch, so that the player sees the end reached.

#include "engine/core/Ref.h"
#include "engine/flow/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class TypeBuilder;
struct Collision;
}  // namespace engine

class LoadMainMenuOnContact : public engine::Component {
 public:
  static constexpr const char* TypeName = "LoadMainMenuOnContact";
  static constexpr const char* tutorialId = "firstStartUp";
  static constexpr const char* mainMenuSceneName = "MainMenu";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> loadingScene;  // shown from the touch until the menu is there
  bool loadingtriggered = false;
  float secondsBeforeLoading = 0;  // scaled seconds from the touch to the load; 0 loads at once

  void OnTriggerBegin(const engine::Collision& collision) override;

 protected:
  void OnActivate() override;

 private:
  engine::Routine LoadMainMenu();
};
