#pragma once
// Advances every active animator once per frame (frame moment 6, scaled time).
//
//   engine.AddModule<engine::AnimationModule>();

#include "engine/app/Engine.h"

namespace engine {

class AnimationModule : public EngineModule {
 public:
  AnimationModule();
  void Animate(float scaledSeconds) override;
};

}  // namespace engine
