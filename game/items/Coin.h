#pragma once
// The worth of a coin pick-up, drawn anew at each activation and credited to the
// level's coins once, when the player touches it. Removing the coin from the
// scene is left to the DropableItem beside it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/flow/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Items {

class Coin : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Items.Coin";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* PLAYERTAG = "Player";

  int normalValueWorth = 1;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // tinted by worth; this object's when unset
  engine::Color normalWorthColor = engine::Color::White();
  engine::Color higherValueColor{0.1177465f, 0.2274317f, 0.9245283f, 1};
  int higherValueWorth = 10;
  int chanceForHigherValue = 250;  // per 1001: a first draw in 0..1000 below this
  int evenHigherValueWorth = 1000;
  int chanceForEvenHigher = 1;     // a second draw in 0..1000 equal to this
  int value = 0;                   // worth of the current coin, drawn at activation
  bool collected = false;          // credited since the last activation

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnTriggerBegin(const engine::Collision& collision) override;

 private:
  void Tint(engine::Color color);
  // Random hues every frame. Runs until the object is deactivated, which ends
  // every sequence of its components.
  engine::Routine ColorChange();
};

}  // namespace TavrelGames::Aerowisp::Items
