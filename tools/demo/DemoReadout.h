#pragma once
// Demo only: the text widget on its object shows the slider's value, the input
// field's text and how often the button was clicked, updated by their listeners.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class TypeBuilder;
}

namespace demo {

class DemoReadout : public engine::Component {
 public:
  static constexpr const char* TypeName = "Demo.DemoReadout";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> slider, inputField, button;
  int clicks() const { return clicks_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Show();
  int clicks_ = 0;
  int sliderListener_ = 0, fieldListener_ = 0, buttonListener_ = 0;
};

}  // namespace demo
