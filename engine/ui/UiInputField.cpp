/*
 * Holds one editable line of UTF-8 text, applies typing and deletion to it, and draws it with its
 * placeholder or caret. Edits build a new string and go through SetText, where onValueChanged
 * fires. Focus is asked of the UiModule when there is one, and the module calls back into
 * SetFocused, which switches SDL text input and reports onEndEdit.
 */
#include "engine/ui/UiInputField.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {
// Skips UTF-8 continuation bytes (10xxxxxx), so the three bytes of "aé" count as 2.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void UiInputField::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  // The member pointer to text_ bypasses SetText, so a write through it raises no onValueChanged.
  t.Field("interactable", &UiInputField::interactable)
      .Field("characterLimit", &UiInputField::characterLimit)
      .Field("placeholder", &UiInputField::placeholder)
      .Field("fontSize", &UiInputField::fontSize)
      .Field("textColor", &UiInputField::textColor)
      .Field("backgroundColor", &UiInputField::backgroundColor)
      .Field("sprite", &UiInputField::sprite)
      .Field("focusWhenShown", &UiInputField::focusWhenShown)
      .Field("text", &UiInputField::text_);
}

void UiInputField::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  onValueChanged.Invoke(text_);
}

void UiInputField::TypeText(const std::string& utf8) {
  if (!interactable) return;
  // Built aside and set once, so a batch gives one notification. With a limit of 3, "ab" plus "éx"
  // becomes "abé" and the x is dropped.
  std::string next = text_;
  // Append whole UTF-8 characters while the limit allows.
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    const unsigned char c = utf8[i];
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    if (characterLimit > 0 && CodePoints(next) >= static_cast<size_t>(characterLimit)) break;
    next += utf8.substr(i, len);
    i += len;
  }
  SetText(next);
}

void UiInputField::Backspace() {
  if (!interactable || text_.empty()) return;
  std::string next = text_;
  // For "aé" (61 C3 A9) cut starts at 2, steps back over A9 and stops at C3, leaving "a".
  size_t cut = next.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
  next.erase(cut);
  SetText(next);
}

void UiInputField::SetFocused(bool focused) {
  // Asking for focus on a field that is not interactable ends any focus it still has.
  if (focused && !interactable) focused = false;
  if (focused == focused_) return;
  focused_ = focused;
  Input::SetTextEntryActive(focused);
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (focused)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  if (!focused) onEndEdit.Invoke(text_);
}

void UiInputField::OnPointerDown(Vec2) {
  if (UiModule* ui = UiModule::Current()) ui->Focus(this);
  else SetFocused(true);
}

void UiInputField::OnActivate() {
  if (!focusWhenShown) return;
  if (UiModule* ui = UiModule::Current()) ui->Focus(this);
  else SetFocused(true);
}

void UiInputField::OnDeactivate() {
  // A hidden field would otherwise keep text entry switched on.
  if (UiModule* ui = UiModule::Current(); ui && ui->focused() == this) ui->Focus(nullptr);
}

void UiInputField::Draw(RenderContext& context, const CanvasRect& r) {
  Color bg = backgroundColor;
  if (!interactable) bg.a *= 0.5f;
  if (sprite)
    DrawSliced(context, *sprite.get(), r, bg);
  else
    context.FillRect(r.x, r.y, r.w, r.h, bg);
  const bool showPlaceholder = text_.empty() && !focused_;
  // The caret blinks on unscaled time, so it blinks in a paused menu too.
  const bool caret = focused_ && static_cast<int>(Time::UnscaledTimeSinceStart() * 2) % 2 == 0;
  Color c = textColor;
  if (showPlaceholder) c.a *= 0.5f;
  // The caret shows in even half seconds: 0.3 s gives 0, on; 0.7 s gives 1, off.
  texture_.Set(showPlaceholder ? placeholder : text_ + (caret ? "|" : ""), fontSize, c);
  DrawAlignedText(context, texture_, r, TextAlignment::Left, 10);
}

}  // namespace engine
