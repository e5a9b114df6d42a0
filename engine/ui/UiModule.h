#pragma once
// Draws the display layers over the world and routes pointers and typing to widgets.
//
//   engine.AddModule<engine::UiModule>();   // after the RenderModule
// Mouse and touch arrive through the event pump; tests call PointerDown/Up directly
// with canvas pixels (top-left origin). The topmost raycast target under the
// pointer wins: higher display layer first, then later in the hierarchy. A
// button's shortcut key reaches the topmost uncovered button that has it.

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class UiRect;
class UiInputField;
class RenderContext;

struct UiSettings {
  int overlayOrder = 1000;  // among the render module's overlays
};

class UiModule : public EngineModule {
 public:
  explicit UiModule(UiSettings settings = {});
  ~UiModule() override;
  void BeginFrame() override;

  // The topmost raycast target containing the canvas point, or nullptr.
  UiRect* HitTest(Vec2 canvas) const;
  void PointerDown(Vec2 canvas);
  void PointerMove(Vec2 canvas);
  void PointerUp(Vec2 canvas);

  void Focus(UiInputField* field);
  UiInputField* focused() const { return focused_.get(); }
  void TypeText(const char* utf8);

  void Draw(RenderContext& context);
  static UiModule* Current();

 private:
  void ClickShortcuts();

  UiSettings settings_;
  int overlay_ = 0;
  int listener_ = 0;
  Ref<UiRect> pressed_;
  Ref<UiInputField> focused_;
};

}  // namespace engine
