#pragma once
// The player's hit points: maximum and shield time from the upgrade levels, damage
// scaled by the level being played, health bar, blink and camera shake on hits, an
// animated shield while invincible, and the score multiplier that kills raise and
// hits reset.

#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/PerWorld.h"
#include "game/character/Health.h"
#include "game/character/RectTransformBar.h"

namespace TavrelGames::Aerowisp::Character {

class PlayerHealth : public Health {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.PlayerHealth";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr float BarScalingFactor = 0.2f;  // overlay pixels per hit point
  static constexpr int maxMultiplicator = 100;     // the multiplier stays below this

  engine::Ref<engine::Rigidbody> rigidbody;        // switched off while blinking; found if unset
  engine::Ref<TavrelGames::UI::RectTransformBar> healthBar;
  engine::Ref<TavrelGames::UI::RectTransformBar> healthbarBakckground;
  engine::Ref<engine::SpriteRenderer> shieldRenderer;   // empty sprite when no shield
  std::vector<engine::AssetRef<engine::Sprite>> shieldframes;  // 0..9, 9 is the full shield
  static inline engine::PerWorld<int> pointMultiplier{1};
  float ShakeDuration = 0.35f;  // seconds
  float ShakeAmplitude = 1.2f;
  float ShakeFrequency = 1;
  engine::Ref<engine::FollowCamera> VirtualCamera;
  engine::Ref<engine::CameraNoise> virtualCameraNoise;
  // Called for every hit that is not ignored (the screen-edge glow listens).
  Utilities::ListenerList<> DoOnHurt;

  int CalculateMaximumHealth() override;
  float CalculateInvincibilityTime() override;
  engine::Routine InvinicibleTime(float time) override;
  void InfilictDamage(int amount, bool cameraShake) override;
  void AddHealth(int amount) override;

  // Damage taken per hit from the number of the level being played.
  void CalculateDamage();
  // Called on every enemy death; the multiplier tops out at 99.
  static void IncreasePointsMultiplier();
  static int GetPointsMultiplier() { return *pointMultiplier; }
  // The end of the death animation: the player goes and the game-over screen comes.
  void DieAnimationDone();

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  engine::Routine PlayerBlink();
  void ShowShieldFrame(int index);
  void HideShield();
};

}  // namespace TavrelGames::Aerowisp::Character
