#pragma once
// Removes its own object at the start step (objects meant only for some builds).

#include "engine/scene/Component.h"

namespace TavrelGames::Utilities {

class MobileRemover : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Utilities.MobileRemover";

 protected:
  void OnStart() override;
};

}  // namespace TavrelGames::Utilities
