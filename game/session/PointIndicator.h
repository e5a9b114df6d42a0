#pragma once
// Pops up the points a killed enemy was worth; the display drifts one unit per
// second along each of its own axes and hides after maxTime.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

class PointIndicator : public engine::Component {
 public:
  static constexpr const char* TypeName = "PointIndicator";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr float maxTime = 1.5f;  // seconds shown

  engine::Ref<engine::GameObject> canvasObject;     // taken from canvasPlacement when created
  engine::Ref<engine::GameObject> canvasPlacement;  // the display's position, scale and drift
  engine::Ref<engine::UiText> pointstext;
  float timer = 0;  // seconds since the last hide

  // position: world; scale: the enemy's horizontal scale, mirroring the display back.
  void ShowPoints(int32_t amount, engine::Vec3 position, float scale);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  void Hide();
};
