#pragma once
// Shows the player's points multiplier ("x3") in the level's interface.

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

class MultiplierHandler : public engine::Component {
 public:
  static constexpr const char* TypeName = "MultiplierHandler";
  static void Reflect(engine::TypeBuilder& t);

  // The display of the current scene; reads as missing once its scene is gone.
  static inline engine::Ref<MultiplierHandler> Instance;

  engine::Ref<engine::UiText> multiplierText;

  static void SetMultiplier(int multiplier);
  static void ResetMultiplierUi();

 protected:
  void OnCreate() override;

 private:
  static void SetText(std::string text);
};
