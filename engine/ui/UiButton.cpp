/*
 * Turns pointer presses into clicks and draws the button's current look. A press sets pressed_;
 * the release clears it and, when inside, calls Click, which runs the named operations and then
 * onClick. Draw takes the state from look() and the picture and tint from LookSprite, fills a
 * plain rectangle if there is no picture, and puts the label on top.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"

namespace engine {

void UiButton::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("interactable", &UiButton::interactable)
      .Field("sprite", &UiButton::sprite)
      .Field("hoverSprite", &UiButton::hoverSprite)
      .Field("pressedSprite", &UiButton::pressedSprite)
      .Field("focusedSprite", &UiButton::focusedSprite)
      .Field("disabledSprite", &UiButton::disabledSprite)
      .Field("normalColor", &UiButton::normalColor)
      .Field("hoverColor", &UiButton::hoverColor)
      .Field("pressedColor", &UiButton::pressedColor)
      .Field("focusedColor", &UiButton::focusedColor)
      .Field("disabledColor", &UiButton::disabledColor)
      .Field("label", &UiButton::label)
      .Field("fontSize", &UiButton::fontSize)
      .Field("labelColor", &UiButton::labelColor)
      .Field("clickTargets", &UiButton::clickTargets)
      .Field("clickOperations", &UiButton::clickOperations)
      .Field("shortcut", &UiButton::shortcut)
      .Field("focusable", &UiButton::focusable)
      .Field("cancel", &UiButton::cancel)
      .Operation("Click", &UiButton::Click);
}

void UiButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Lets the loop notice that the button is gone after an operation; going on would read destroyed
  // members.
  Ref<UiButton> self(this);
  for (size_t i = 0; i < clickOperations.size(); ++i) {
    // The lists pair by index and clickTargets may be shorter: with two operations and one target,
    // the second runs on the button's own object.
    GameObject* target = i < clickTargets.size() && clickTargets[i] ? clickTargets[i].get() : &gameObject();
    if (!target->CallOperation(clickOperations[i]))
      Log::Warning("Button \"" + gameObject().name() + "\": no operation \"" + clickOperations[i] + "\" on \"" +
                   target->name() + "\".");
    if (!self) return;  // an operation destroyed the button
  }
  onClick.Invoke();
}

// Only a button that is interactable at press time is armed; enabling it during the press does not
// make the release a click.
void UiButton::OnPointerDown(Vec2) { pressed_ = interactable; }

void UiButton::OnPointerUp(Vec2, bool inside) {
  // The flag is cleared before Click, so operations and listeners see the button released, and no
  // member is touched after a click that may destroy it.
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && inside) Click();
}

ButtonLook UiButton::look() const {
  if (!interactable) return ButtonLook::Disabled;
  if (pressed_) return ButtonLook::Pressed;
  // Without a current module there is no focus or hover, and the look falls through to Normal.
  const UiModule* ui = UiModule::Current();
  if (ui && ui->focusedButton() == this) return ButtonLook::Focused;
  if (ui && ui->hovered() == this) return ButtonLook::Hover;
  return ButtonLook::Normal;
}

const Sprite* UiButton::LookSprite(ButtonLook state, Color* tint) {
  // This array and the two below are indexed by ButtonLook, so their order must match the enum's.
  static constexpr const char* kSuffix[] = {"", "_hover", "_pressed", "_focused", "_disabled"};
  const AssetRef<Sprite>* own[] = {&sprite, &hoverSprite, &pressedSprite, &focusedSprite, &disabledSprite};
  const Color tints[] = {normalColor, hoverColor, pressedColor, focusedColor, disabledColor};
  const int i = static_cast<int>(state);
  if (tint) *tint = Color::White();
  // Normal (0) skips this, so that its picture gets normalColor further down instead of white.
  if (i > 0 && *own[i]) return own[i]->get();
  if (!sprite) {
    if (tint) *tint = tints[i];
    return nullptr;
  }
  // Looks are searched once per sprite path, not on every draw; a look that was not found stays
  // null until the path changes. For "Sprites/ui#ok" the hover look is "Sprites/ui#ok_hover".
  if (themeLooksOf_ != sprite.path) {
    themeLooksOf_ = sprite.path;
    for (int look = 1; look < 5; ++look) {
      themeLooks_[look] = nullptr;
      if (sprite.path.find('#') == std::string::npos) continue;
      try {
        themeLooks_[look] = Assets::Load<Sprite>(sprite.path + kSuffix[look]);
      } catch (const DataError&) {
        // This atlas has no such look: the tint stands in for it.
      }
    }
  }
  if (i > 0 && themeLooks_[i]) return themeLooks_[i].get();
  if (tint) *tint = tints[i];
  return sprite.get();
}

void UiButton::Draw(RenderContext& context, const CanvasRect& r) {
  Color tint;
  if (const Sprite* picture = LookSprite(look(), &tint))
    DrawSliced(context, *picture, r, tint);
  else
    context.FillRect(r.x, r.y, r.w, r.h, {0.25f * tint.r, 0.45f * tint.g, 0.8f * tint.b, tint.a});
  if (!label.empty()) {
    labelTexture_.Set(label, fontSize, labelColor);
    DrawAlignedText(context, labelTexture_, r, TextAlignment::Center);
  }
}

}  // namespace engine
