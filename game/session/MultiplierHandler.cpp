/*
 * Writes the multiplier label through static calls, which reach the display by way of Instance;
 * the component created last takes that place. Without a display or a label, a call does nothing.
 */
#include "game/session/MultiplierHandler.h"

#include "engine/scene/FieldCodec.h"

#include <string>

void MultiplierHandler::Reflect(engine::TypeBuilder& t) { t.Field("multiplierText", &MultiplierHandler::multiplierText); }

void MultiplierHandler::OnCreate() { Instance = engine::Ref<MultiplierHandler>(this); }

void MultiplierHandler::SetMultiplier(int multiplier) { SetText("x" + std::to_string(multiplier)); }

void MultiplierHandler::ResetMultiplierUi() { SetText(""); }

void MultiplierHandler::SetText(std::string text) {
  MultiplierHandler* handler = Instance.get();
  if (!handler) return;
  if (engine::UiText* label = handler->multiplierText.get()) label->text = std::move(text);
}
