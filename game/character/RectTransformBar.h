#pragma once
// A bar in the screen overlay (player health, gun heat): its length is either a
// horizontal scale or a width at a fixed height.
//
// A width grows from baseWidth at baseValue: by pixelsPerUnit for every unit above
// it, or, with pixelsPerDoubling set, by that many pixels each time the value
// doubles (a value that grows by a factor per upgrade then grows by equal steps),
// and stops at maxWidth.
//
// A fill that names its frame is measured against it: at the frame's value it
// spans the frame's inside (the frame's width less the fill's inset on both
// sides), and it never leaves it, whatever value it is given.

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace TavrelGames::UI {

class RectTransformBar : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.RectTransformBar";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiRect> bar;  // this object's rectangle when unset
  float initialHeight = 0;          // canvas pixels, read from the bar when created
  float pixelsPerUnit = 1;          // canvas pixels per unit of SetWidth's value
  float pixelsPerDoubling = 0;      // canvas pixels per doubling of the value above baseValue; 0: by unit
  float baseValue = 0;              // SetWidth's value at which the width is baseWidth
  float baseWidth = 0;              // canvas pixels
  float maxWidth = 0;               // canvas pixels; 0: no limit
  engine::Ref<RectTransformBar> frame;  // the frame this bar fills, if any

  // 0..1 of the full length.
  void SetSize(float sizeNormalized);
  // In the game's bar units: pixelsPerUnit canvas pixels each, or a share of the frame.
  void SetWidth(float value);

 protected:
  void OnCreate() override;

 private:
  engine::UiRect* Bar();
  float WidthFor(float value);
  float value_ = -1;  // the last SetWidth value; negative before the first
};

}  // namespace TavrelGames::UI
