#pragma once
// A horizontal slider between minValue and maxValue, optionally whole numbers.
// Setting a different value notifies onValueChanged; setting the same does not.
// Pressing or dragging moves it when movable (interactable).

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiSlider : public UiRect {
 public:
  static constexpr const char* TypeName = "UiSlider";
  static void Reflect(TypeBuilder& t);
  UiSlider() { raycastTarget = true; }

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;  // movable
  AssetRef<Sprite> trackSprite, handleSprite;
  Color fillColor{0.3f, 0.7f, 1, 1};

  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded for whole numbers); notifies when it changed.
  void SetValue(float value);
  // 0..1 along the range.
  float normalizedValue() const;

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  void OnPointerDown(Vec2 canvas) override;
  void OnPointerDrag(Vec2 canvas) override;

 private:
  float value_ = 0;
};

}  // namespace engine
