#pragma once
// The tutorial's end: a trigger area that takes the player to the main menu. It
// reports the tutorial's start when it becomes active and its completion when
// the player enters; the menu loads only once however often the player touches it.

#include "engine/core/Ref.h"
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

  engine::Ref<engine::GameObject> loadingScene;  // shown while the menu loads
  bool loadingtriggered = false;

  void OnTriggerBegin(const engine::Collision& collision) override;

 protected:
  void OnActivate() override;
};
