/*
 * Keeps one line of text in step with a slider, an input field and a button. OnStart attaches a
 * listener to each widget it finds, and each event leads to Show, which rebuilds the whole line
 * from the current values. OnDestroy detaches the listeners again.
 */
#include "tools/demo/DemoReadout.h"

#include <cmath>
#include <string>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace demo {
namespace {
template <class W>
W* Widget(const engine::Ref<engine::GameObject>& object) {
  // Gives nullptr both for an object that is gone and for one without a W, so callers need one
  // check.
  engine::GameObject* o = object.get();
  return o ? o->GetComponent<W>() : nullptr;
}
}  // namespace

void DemoReadout::Reflect(engine::TypeBuilder& t) {
  t.Field("slider", &DemoReadout::slider).Field("inputField", &DemoReadout::inputField).Field("button", &DemoReadout::button);
}

void DemoReadout::OnStart() {
  // The listeners hold a safe handle: they may outlive this component.
  engine::Ref<DemoReadout> self(this);
  if (auto* s = Widget<engine::UiSlider>(slider))
    sliderListener_ = s->onValueChanged.AddListener([self](float) { if (self) self->Show(); });
  if (auto* f = Widget<engine::UiInputField>(inputField))
    fieldListener_ = f->onValueChanged.AddListener([self](const std::string&) { if (self) self->Show(); });
  if (auto* b = Widget<engine::UiButton>(button))
    buttonListener_ = b->onClick.AddListener([self] {
      if (!self) return;
      ++self->clicks_;
      self->Show();
    });
  // Fills the line before the first event.
  Show();
}

void DemoReadout::OnDestroy() {
  // Looked up again, since the widget may be gone by now.
  if (auto* s = Widget<engine::UiSlider>(slider)) s->onValueChanged.RemoveListener(sliderListener_);
  if (auto* f = Widget<engine::UiInputField>(inputField)) f->onValueChanged.RemoveListener(fieldListener_);
  if (auto* b = Widget<engine::UiButton>(button)) b->onClick.RemoveListener(buttonListener_);
}

void DemoReadout::Show() {
  auto* text = GetComponent<engine::UiText>();
  if (!text) return;
  const auto* s = Widget<engine::UiSlider>(slider);
  const auto* f = Widget<engine::UiInputField>(inputField);
  // Rounded to the nearest whole number, so 2.6 shows as 3; a missing widget or an empty name
  // shows as a dash.
  text->text = "Regler: " + (s ? std::to_string(static_cast<int>(std::lround(s->value()))) : std::string("–")) +
               "   Name: " + (f && !f->text().empty() ? f->text() : std::string("–")) +
               "   Klicks: " + std::to_string(clicks_);
}

}  // namespace demo
