#pragma once
// A button: a press released over it clicks. A click first calls the scene-bound
// operations (clickOperations[i] by name on the components of clickTargets[i],
// or of the button's own object when that target is unset), then the listeners.
// Not pressable (interactable false): no clicks, drawn with disabledColor.
// A shortcut names an input button ("Pause") that clicks it when pressed, as long
// as nothing covers the button's centre (a modal panel over it blocks the key too).
// Keyboard and gamepad focus (see UiModule) reach every focusable button that is
// pressable and uncovered; a `cancel` button is what Escape / B clicks.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextTexture.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiButton : public UiRect {
 public:
  static constexpr const char* TypeName = "UiButton";
  static void Reflect(TypeBuilder& t);
  UiButton() { raycastTarget = true; }

  bool interactable = true;
  AssetRef<Sprite> sprite;                   // optional picture, tinted
  Color normalColor = Color::White();
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.6f};
  std::string label;                         // optional caption (UTF-8)
  int fontSize = 28;
  Color labelColor = Color::White();
  std::vector<Ref<GameObject>> clickTargets;
  std::vector<std::string> clickOperations;
  std::string shortcut;  // input button of player 0; empty: none
  bool focusable = true;  // reachable by keyboard / gamepad focus
  bool cancel = false;    // clicked by Escape / B (closes its panel or goes back)

  UiEvent<> onClick;

  // Clicks as a released press would (no-op when not interactable or inactive).
  void Click();
  bool pressed() const { return pressed_; }

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  void OnPointerDown(Vec2) override;
  void OnPointerUp(Vec2, bool inside) override;

 private:
  TextTexture labelTexture_;
  bool pressed_ = false;
};

}  // namespace engine
