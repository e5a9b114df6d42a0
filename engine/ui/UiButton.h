#pragma once
// A button: a press released over it clicks. A click first calls the scene-bound
// operations (clickOperations[i] by name on the components of clickTargets[i],
// or of the button's own object when that target is unset), then the listeners.
// Looks, by precedence: disabled (not pressable: no clicks), pressed, focused,
// hovered (a mouse over it), normal. A state draws its own sprite field; when that
// is unset, the sprite of `sprite`'s atlas named like it with "_hover", "_pressed",
// "_focused" or "_disabled" appended (the theme sheet's looks); else `sprite`
// tinted with the state's colour. Sprites with a border are drawn nine-sliced.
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

enum class ButtonLook { Normal, Hover, Pressed, Focused, Disabled };

class UiButton : public UiRect {
 public:
  static constexpr const char* TypeName = "UiButton";
  static void Reflect(TypeBuilder& t);
  UiButton() { raycastTarget = true; }

  bool interactable = true;
  AssetRef<Sprite> sprite;                   // optional picture, tinted
  AssetRef<Sprite> hoverSprite, pressedSprite, focusedSprite, disabledSprite;  // optional
  Color normalColor = Color::White();
  Color hoverColor{0.9f, 0.95f, 1, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color focusedColor{1, 0.95f, 0.8f, 1};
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
  ButtonLook look() const;
  // The caption as last drawn (its size is known once a frame has been drawn).
  const TextTexture& labelTexture() const { return labelTexture_; }
  // The picture drawn for a look (nullptr: none), see above; the tint is white for a state's own picture.
  const Sprite* LookSprite(ButtonLook look, Color* tint = nullptr);

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  void OnPointerDown(Vec2) override;
  void OnPointerUp(Vec2, bool inside) override;

 private:
  TextTexture labelTexture_;
  bool pressed_ = false;
  // The theme's looks found beside `sprite` (index: ButtonLook), for the path they were found for.
  std::shared_ptr<Sprite> themeLooks_[5];
  std::string themeLooksOf_;
};

}  // namespace engine
