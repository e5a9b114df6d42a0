#pragma once
// Development aid: the smoothed frame time and frame rate, "16.7 ms (60 fps)".
// Hidden unless the program was asked for it (--show-fps): players never see it.

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "engine/scene/PerWorld.h"

class FPSDisplay : public engine::Component {
 public:
  static constexpr const char* TypeName = "FPSDisplay";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> textGui;
  float deltaTime = 0;  // smoothed unscaled frame time, seconds
  float msec = 0;       // deltaTime in milliseconds
  float fps = 0;        // 1 / deltaTime
  static inline engine::PerWorld<bool> shown{false};

 protected:
  void OnFrame() override;
};
