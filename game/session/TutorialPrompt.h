#pragma once
// One stretch of the tutorial: a trigger area that, when the player flies in, shows
// its prompt and hides the prompts beside it (the prompt's siblings on their board),
// so that the player reads one prompt at a time, the one for where they are.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class TypeBuilder;
struct Collision;
}  // namespace engine

namespace TavrelGames::Aerowisp {

class TutorialPrompt : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.TutorialPrompt";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> prompt;  // the panel shown while the player is here

  void OnTriggerBegin(const engine::Collision& collision) override;
};

}  // namespace TavrelGames::Aerowisp
