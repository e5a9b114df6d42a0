#pragma once
// A red glow round the screen's edge that flares when the player is hurt and fades
// within half a second, so a hit reads even when the eye is on an enemy.

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace TavrelGames::Aerowisp::Character {

class PlayerHealth;

class HurtScreenEdge : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.HurtScreenEdge";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiImage> image;  // the glow; the one on this object when unset
  float peakAlpha = 0.6f;
  float fadeSeconds = 0.45f;           // scaled time: a paused game holds the glow

  void Show();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<PlayerHealth> player_;
};

}  // namespace TavrelGames::Aerowisp::Character
