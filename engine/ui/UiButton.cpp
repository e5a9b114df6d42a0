#include "engine/ui/UiButton.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiText.h"

namespace engine {

void UiButton::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("interactable", &UiButton::interactable)
      .Field("sprite", &UiButton::sprite)
      .Field("normalColor", &UiButton::normalColor)
      .Field("pressedColor", &UiButton::pressedColor)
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
  Ref<UiButton> self(this);
  for (size_t i = 0; i < clickOperations.size(); ++i) {
    GameObject* target = i < clickTargets.size() && clickTargets[i] ? clickTargets[i].get() : &gameObject();
    if (!target->CallOperation(clickOperations[i]))
      Log::Warning("Button \"" + gameObject().name() + "\": no operation \"" + clickOperations[i] + "\" on \"" +
                   target->name() + "\".");
    if (!self) return;  // an operation destroyed the button
  }
  onClick.Invoke();
}

void UiButton::OnPointerDown(Vec2) { pressed_ = interactable; }

void UiButton::OnPointerUp(Vec2, bool inside) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && inside) Click();
}

void UiButton::Draw(RenderContext& context, const CanvasRect& r) {
  const Color tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
  if (sprite)
    context.DrawSpriteRect(*sprite.get(), r.x, r.y, r.w, r.h, tint);
  else
    context.FillRect(r.x, r.y, r.w, r.h, {0.25f * tint.r, 0.45f * tint.g, 0.8f * tint.b, tint.a});
  if (!label.empty()) {
    labelTexture_.Set(label, fontSize, labelColor);
    DrawAlignedText(context, labelTexture_, r, TextAlignment::Center);
  }
}

}  // namespace engine
