#pragma once
// Demo only: moves its object with input player 0's axis pair, faces where it
// moves (negative horizontal scale), tells its animator whether it is "Moving",
// and on a "Fire" press calls the operation "Play" on the object (sparkles, sound).

#include "engine/scene/Component.h"

namespace engine {
class TypeBuilder;
}

namespace demo {

class DemoMover : public engine::Component {
 public:
  static constexpr const char* TypeName = "Demo.DemoMover";
  static void Reflect(engine::TypeBuilder& t);

  float speed = 4;           // world units per second at full deflection
  float minX = -18, maxX = 18;  // world units the object stays between

 protected:
  void OnFrame() override;
};

}  // namespace demo
