#pragma once
// A bar in the screen overlay (player health, gun heat): its length is either a
// horizontal scale or a width in canvas pixels at a fixed height.

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace TavrelGames::UI {

class RectTransformBar : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.RectTransformBar";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiRect> bar;  // this object's rectangle when unset
  float initialHeight = 0;          // canvas pixels, read from the bar when created

  // 0..1 of the full length.
  void SetSize(float sizeNormalized);
  // Canvas pixels.
  void SetWidth(float value);

 protected:
  void OnCreate() override;

 private:
  engine::UiRect* Bar();
};

}  // namespace TavrelGames::UI
