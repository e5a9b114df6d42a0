#pragma once
// A sensor on a creature's child trigger area: tells the creature what comes into
// and leaves its range.

#include "engine/physics/Collision.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/ListenerList.h"

class RangeCheck : public engine::Component {
 public:
  static constexpr const char* TypeName = "RangeCheck";

  TavrelGames::Utilities::ListenerList<const engine::Collision&> DoOnEnterRange;
  TavrelGames::Utilities::ListenerList<const engine::Collision&> DoOnLeaveRange;

  void OnTriggerBegin(const engine::Collision& other) override { DoOnEnterRange.Invoke(other); }
  void OnTriggerEnd(const engine::Collision& other) override { DoOnLeaveRange.Invoke(other); }
};
