#pragma once
// The way out of an Escape level: a trigger across the level at its far end. Until the
// player reaches it, the route label shows the way (an arrow) and the distance left;
// reaching it pays once (points, more the sooner, and coins), says so on the label, and
// after a moment leaves the level through the level result, so the run is saved.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Aerowisp::GameMode {

class EscapeExit : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.GameMode.EscapeExit";
  static constexpr const char* exitTextKey = "escapeExit";
  static constexpr const char* reachedTextKey = "escapeReached";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> routeText;  // the HUD label
  int32_t exitPoints = 5000;               // paid on reaching the exit
  int32_t exitCoins = 100;
  float parSeconds = 120;                  // level time under which every second saved pays
  int32_t pointsPerSecondUnderPar = 50;
  float leaveDelaySeconds = 3;             // scaled seconds between the payment and leaving

  bool reached() const { return reached_; }
  // Metres (world units) between the player and the exit; 0 once reached.
  int32_t DistanceLeft() const;
  // Leaves the level to the main menu through the level result.
  void Leave();

  void OnFrame() override;
  void OnTriggerBegin(const engine::Collision& collision) override;

 protected:
  void OnStart() override;

 private:
  std::string exitText_, reachedText_;
  bool reached_ = false;
};

}  // namespace TavrelGames::Aerowisp::GameMode
