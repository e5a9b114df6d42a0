#include "game/character/ConfineCalculator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"

void ConfineCalculator::OnCreate() {
  boxCollider = GetComponent<engine::BoxCollider>();
  LogAspect();
}

void ConfineCalculator::OnFrame() { LogAspect(); }

void ConfineCalculator::LogAspect() {
  // The canvas follows the screen's aspect; without a renderer there is no screen to measure.
  const engine::RenderModule* render = engine::RenderModule::Current();
  if (!render || render->canvasHeight() == 0) return;
  const double aspect = static_cast<double>(render->canvasWidth()) / render->canvasHeight();
  engine::Log::Info(std::to_string(aspect));
}
