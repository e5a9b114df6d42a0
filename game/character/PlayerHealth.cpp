/*
 * Keeps the player's hit points on top of the Health base class and mirrors them on the overlay. A
 * hit runs the base class first; then, unless the player is invincible, it redraws the bar, starts
 * the blink and shake routines, resets the score multiplier and calls the listeners. The
 * multiplier is static, so it can be raised without a player at hand. Death takes two steps: the
 * time counter stops with the hit that empties the health, and the end of the death animation
 * brings the game-over screen.
 */
#include "game/character/PlayerHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/character/CameraShake.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/InternalGameSettings.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/MultiplierHandler.h"

namespace TavrelGames::Aerowisp::Character {

using Data::GameHandler;
using Data::InternalGameSettings;
using Data::SavegameHandler;

void PlayerHealth::Reflect(engine::TypeBuilder& t) {
  Health::Reflect(t);
  t.Field("rigidbody", &PlayerHealth::rigidbody)
      .Field("healthBar", &PlayerHealth::healthBar)
      .Field("healthbarBakckground", &PlayerHealth::healthbarBakckground)
      .Field("shieldRenderer", &PlayerHealth::shieldRenderer)
      .Field("shieldframes", &PlayerHealth::shieldframes)
      .Field("ShakeDuration", &PlayerHealth::ShakeDuration)
      .Field("ShakeAmplitude", &PlayerHealth::ShakeAmplitude)
      .Field("ShakeFrequency", &PlayerHealth::ShakeFrequency)
      .Field("VirtualCamera", &PlayerHealth::VirtualCamera)
      .Operation("DieAnimationDone", &PlayerHealth::DieAnimationDone);
}

void PlayerHealth::OnCreate() {
  Health::OnCreate();
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  CalculateDamage();
  if (VirtualCamera) virtualCameraNoise = VirtualCamera->noise();
}

void PlayerHealth::OnActivate() {
  Health::OnActivate();
  // Background before fill: a bar that names a frame is measured against the frame's last value,
  // so the other order would size the fill from an outdated one.
  if (healthbarBakckground) healthbarBakckground->SetWidth(static_cast<float>(maximumHealth) * BarScalingFactor);
  if (healthBar) healthBar->SetWidth(static_cast<float>(maximumHealth) * BarScalingFactor);
  GameHandler::PlayerObject = &gameObject();
  Tint(1.0f);
  gameObject().SetLayer(layer);
  // A blink that did not reach its end would have left the simulation switched off.
  if (rigidbody) rigidbody->SetSimulated(true);
  *pointMultiplier = 1;
}

int PlayerHealth::CalculateMaximumHealth() {
  return InternalGameSettings::GetHealthValueForLevel(SavegameHandler::GetCurrentHealthLevel());
}

float PlayerHealth::CalculateInvincibilityTime() {
  return InternalGameSettings::GetInvincibilityTimeForLevel(SavegameHandler::GetCurrentInvincibilityLevel());
}

void PlayerHealth::CalculateDamage() {
  // Level 0 counts as 1, so hits still hurt there. Level 3 gives 3, 6, 15 and 9.
  const int level = *GameHandler::selectedLevel == 0 ? 1 : *GameHandler::selectedLevel;
  damagePerBullet = level;
  damagePerLaserShot = 2 * level;
  damagePerBomb = 5 * level;
  damagePerElectroBall = 3 * level;
}

void PlayerHealth::InfilictDamage(int amount, bool cameraShake) {
  Health::InfilictDamage(amount, cameraShake);
  // The base class is told of every hit, but a shielded one ends here and so keeps the multiplier.
  if (invincible) return;
  if (healthBar) healthBar->SetWidth(static_cast<float>(currentHealth) * BarScalingFactor);
  StartRoutine(PlayerBlink());
  if (cameraShake) StartRoutine(CameraShake::ShakeSequence(virtualCameraNoise, ShakeAmplitude, ShakeFrequency, ShakeDuration));
  if (currentHealth == 0) GameHandler::StopTimeCounter();
  *pointMultiplier = 1;
  MultiplierHandler::ResetMultiplierUi();
  DoOnHurt.Invoke();
}

void PlayerHealth::AddHealth(int amount) {
  Health::AddHealth(amount);
  if (healthBar) healthBar->SetWidth(static_cast<float>(currentHealth) * BarScalingFactor);
}

void PlayerHealth::IncreasePointsMultiplier() {
  // At 98 the sum is 99 and the step is taken; at 99 it is 100 and nothing changes.
  if (*pointMultiplier + 1 >= maxMultiplicator) return;
  *pointMultiplier += 1;
  MultiplierHandler::SetMultiplier(*pointMultiplier);
}

void PlayerHealth::DieAnimationDone() {
  gameObject().SetActive(false);
  TavrelGames::UI::UiHandler::EnableGameOverUi();
}

engine::Routine PlayerHealth::PlayerBlink() {
  if (rigidbody) rigidbody->SetSimulated(false);
  co_await Blink();
  if (rigidbody) rigidbody->SetSimulated(true);
}

void PlayerHealth::ShowShieldFrame(int index) {
  if (!shieldRenderer || index < 0 || index >= static_cast<int>(shieldframes.size())) return;
  shieldRenderer->SetSprite(shieldframes[index].asset);
}

void PlayerHealth::HideShield() {
  if (shieldRenderer) shieldRenderer->SetSprite(nullptr);
}

engine::Routine PlayerHealth::InvinicibleTime(float time) {
  const float step = time / 10;
  ShowShieldFrame(9);
  invincible = true;
  gameObject().SetLayer(defaultLayer);
  // A time of zero skips the loop, so the zero step that comes with it is never divided by.
  while (time > 0) {
    time -= engine::Time::DeltaTime();
    // With 5 seconds a step is 0.5: at 4.4 seconds left, trunc(8.8) - 1 shows frame 7. The max
    // holds frame 0 through the last two steps and on the final pass, when time may be negative.
    ShowShieldFrame(std::max(static_cast<int>(std::trunc(time / step)) - 1, 0));
    co_await engine::NextFrame();
  }
  invincible = false;
  gameObject().SetLayer(layer);
  HideShield();
}

}  // namespace TavrelGames::Aerowisp::Character
