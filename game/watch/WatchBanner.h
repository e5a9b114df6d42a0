#pragma once
// The strip over a watched record: who holds it with which score, how to go back,
// and a back button (Escape / B click it too). It also takes every pointer press
// meant for the level below, so that nothing of the watched run can be touched.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::Watch {

class WatchBanner : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Watch.WatchBanner";
  static constexpr const char* recordTextKey = "watchRecordBanner";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> recordText;
  engine::Ref<engine::UiButton> backButton;

  // "Record: NAME, SCORE" in the player's language; `onBack` runs on the back button.
  void Show(const std::string& holder, std::int64_t score, std::function<void()> onBack);
};

}  // namespace TavrelGames::Aerowisp::Watch
