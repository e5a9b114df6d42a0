#pragma once
// The benchmark frame through the engine: sprite renderers and particle bursts under
// a camera that draws the atlas 1:1, text widgets and the game's hurt screen edge under
// a display layer, the offscreen backend.

#include <cstdint>
#include <vector>

#include "bench/render/FrameLayout.h"
#include "engine/app/Engine.h"

namespace engine {
class RenderModule;
class UiText;
}  // namespace engine

namespace bench {

class EngineFrame {
 public:
  explicit EngineFrame(const FrameLayout& layout);
  ~EngineFrame();
  EngineFrame(const EngineFrame&) = delete;
  EngineFrame& operator=(const EngineFrame&) = delete;
  void Step();  // one whole engine frame
  std::vector<uint32_t> Pixels() const;  // ARGB of the last frame, row by row
  int TextRasterCount() const;           // texts rasterised so far, over all widgets

 private:
  engine::Engine engine_;
  engine::RenderModule* render_ = nullptr;
  std::vector<engine::UiText*> texts_;
};

}  // namespace bench
