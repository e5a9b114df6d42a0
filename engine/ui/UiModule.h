#pragma once
// Draws the display layers over the world and routes pointers and typing to widgets.
//
//   engine.AddModule<engine::UiModule>();   // after the RenderModule
// Mouse and touch arrive through the event pump; tests call PointerDown/Up directly
// with canvas pixels (top-left origin). The topmost raycast target under the
// pointer wins: higher display layer first, then later in the hierarchy. A
// button's shortcut key reaches the topmost uncovered button that has it.
//
// Keyboard and gamepad focus: the arrow keys / d-pad move the focus to the
// nearest reachable button or text field in that direction (reachable: active,
// usable, focusable and not covered at its centre, so an open panel keeps the
// focus to itself); Enter / A clicks the focused button or starts typing into the
// focused field (Enter again, Escape or an arrow ends the typing); Escape / Back / B
// clicks the topmost reachable cancel button. The focus is drawn with a frame.
// When the focused widget goes out of reach (a panel opens over it, its own
// panel closes, a scene loads), the focus moves back to the widget that had it
// before the panel on top opened, else to the first reachable widget, so that a
// keyboard or gamepad player is never left without one and finds their place
// again. A shortcut key that opens a panel shows the focus in it at once. A
// pointer press ends the focus. Tests call MoveFocus, Submit and Cancel.
//
// A focused text field has the keys to itself: they are neither navigation nor
// game input (Input::TextEntryActive), but for the arrows. Return ends its typing;
// Escape ends it and is the close key as always.

#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class UiRect;
class UiButton;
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
  // A mouse over the canvas without a press (touch has no hover).
  void Hover(Vec2 canvas);
  UiRect* hovered() const { return hovered_.get(); }

  void Focus(UiInputField* field);
  UiInputField* focused() const { return focused_.get(); }
  void TypeText(const char* utf8);

  // Moves the focus towards `direction` (canvas pixels, y down); the first
  // move without a focused button focuses the top-left reachable one.
  void MoveFocus(Vec2 direction);
  // Clicks the focused button, at the next frame start.
  void Submit();
  // Clicks the topmost reachable cancel button, at the next frame start.
  void Cancel();
  UiButton* focusedButton() const;
  // The button or text field that has the keyboard focus.
  UiRect* focusedWidget() const;

  void Draw(RenderContext& context);
  static UiModule* Current();

 private:
  void ClickShortcuts();
  bool Reachable(const UiRect& widget) const;
  std::vector<UiRect*> ReachableWidgets() const;
  bool Covered(const UiRect& widget) const;
  void RefocusAfterLoss();
  void HandleNavigationKey(int sdlKey);
  void HandleGamepadButton(int sdlButton);

  UiSettings settings_;
  int overlay_ = 0;
  int listener_ = 0;
  Ref<UiRect> pressed_;
  Ref<UiRect> hovered_;
  Ref<UiInputField> focused_;
  Ref<UiRect> focusedWidget_;
  // Focused widgets that a panel opened over, the latest last: where the focus returns.
  std::vector<Ref<UiRect>> coveredFocus_;
  bool navigatingByKeys_ = false;  // from the first focus move to the next pointer press
  bool submitRequested_ = false;
  bool cancelRequested_ = false;
};

}  // namespace engine
