#pragma once
// A one-line text input field. A press focuses it and starts SDL text input (so a
// phone shows its keyboard); typed UTF-8 text is appended, Backspace removes the
// last character, Return or a press elsewhere ends editing (onEndEdit).
// Setting a different text notifies onValueChanged; setting the same does not.
// While focused, the keys typed are the field's and no game input.

#include <string>

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextTexture.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiInputField : public UiRect {
 public:
  static constexpr const char* TypeName = "UiInputField";
  static void Reflect(TypeBuilder& t);
  UiInputField() { raycastTarget = true; }

  bool interactable = true;       // usable
  int characterLimit = 0;         // characters (not bytes); 0 is no limit
  std::string placeholder;
  int fontSize = 24;
  Color textColor{0.1f, 0.1f, 0.1f, 1};
  Color backgroundColor{0.95f, 0.95f, 0.95f, 1};
  AssetRef<Sprite> sprite;        // optional field picture (nine-sliced), tinted by backgroundColor
  bool focusWhenShown = false;    // takes the keyboard each time it becomes active (its panel opens)

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  // Typing (the UI module forwards SDL's text input and keys to the focused field).
  void TypeText(const std::string& utf8);
  void Backspace();
  bool focused() const { return focused_; }
  void SetFocused(bool focused);

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  void OnPointerDown(Vec2) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::string text_;
  bool focused_ = false;
  TextTexture texture_;
};

}  // namespace engine
