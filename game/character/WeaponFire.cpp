/*
 * Drives the gun from the fire button and keeps count of its heat. Each frame the button sets or
 * clears isShooting, the heat rises or falls by that flag, and the heat bar is redrawn last.
 * Passing the capacity sets isCoolingDown, which makes Fire refuse until the heat has run out. An
 * unlimited period runs as a routine and suspends the heat count through
 * unlimitedShootingPossible. OnCreate has to take the resting colours before anything tints the
 * sprite or the bar.
 */
#include "game/character/WeaponFire.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/time/Time.h"
#include "game/character/PickUpTouch.h"
#include "game/persistence/InternalGameSettings.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::Character::Controls {

using Data::InternalGameSettings;

void WeaponFire::Reflect(engine::TypeBuilder& t) {
  t.Field("muzzle", &WeaponFire::muzzle)
      .Field("spriteRenderer", &WeaponFire::spriteRenderer)
      .Field("overheatIndicatorBackground", &WeaponFire::overheatIndicatorBackground)
      .Field("overheatIndicator", &WeaponFire::overheatIndicator)
      .Field("unlimitiedShootingIndicator", &WeaponFire::unlimitiedShootingIndicator)
      .Field("overheatedBarColor", &WeaponFire::overheatedBarColor)
      .Field("overheatClip", &WeaponFire::overheatClip)
      .Field("coolDownRate", &WeaponFire::coolDownRate)
      .Field("canShootUnlimitedAtSpawn", &WeaponFire::canShootUnlimitedAtSpawn)
      .Field("playerId", &WeaponFire::playerId);
}

void WeaponFire::OnCreate() {
  // Read once: a level raised later does not reach this component, although OnActivate looks the
  // times up again.
  weaponoverheatLevel = Data::SavegameHandler::GetCurrentOverheatLevel();
  if (spriteRenderer) defaultSpriteColor = spriteRenderer->color;
  if (engine::UiImage* bar = HeatBarImage()) heatBarColor = bar->color;
  overheatSound.clip = overheatClip.asset;
  overheatSound.pitchVariation = 0.06f;  // heard often: no two alike
}

void WeaponFire::OnStart() {
  if (!muzzle) engine::Log::Error("WeaponFire on " + gameObject().name() + " has no muzzle object");
}

void WeaponFire::OnActivate() {
  // A period or a lock cut short by the last deactivation must not outlive it.
  unlimitedShootingPossible = false;
  isCoolingDown = false;
  tmpShootingTime = 0;
  StopFire();
  if (spriteRenderer) spriteRenderer->color = defaultSpriteColor;

  timeToOverheat = InternalGameSettings::GetShootValueForLevel(weaponoverheatLevel);
  unlimitedShootingTime = InternalGameSettings::GetUnlimitedShootingTmeForLevel(weaponoverheatLevel);
  // The background goes first, since a fill with a frame is sized from the frame's last value. A
  // capacity of 3 seconds makes 54 bar units.
  if (overheatIndicatorBackground) overheatIndicatorBackground->SetWidth(timeToOverheat * barMultiplicator);
  SetHeatBar();
  ShowUnlimitedIcon(false);
  // Comes last: ShootUnlimited does nothing while the flag cleared above is set, and it passes on
  // the time looked up above.
  if (canShootUnlimitedAtSpawn) ShootUnlimited();
}

void WeaponFire::OnFrame() {
  // A held button calls Fire every frame; its guard ignores the repeats and a locked gun.
  if (engine::Input::Player(playerId).GetButton(fireAction)) Fire();
  else StopFire();

  if (!unlimitedShootingPossible) {
    const float dt = engine::Time::DeltaTime();
    if (isShooting) {
      tmpShootingTime += dt;
      // StopFire clears isShooting, and Fire refuses while locked, so from the next frame the gun
      // cools even with the button still held.
      if (tmpShootingTime > timeToOverheat) {
        isCoolingDown = true;
        StopFire();
        if (overheatSound.clip) overheatSound.Play();
      }
    } else if (tmpShootingTime > 0) {
      // At the default rate of 4, 3 seconds of heat are gone in about 0.75 seconds. A gun released
      // before it locks cools the same way but may fire again at any heat.
      tmpShootingTime -= coolDownRate * dt;
      if (tmpShootingTime < 0) {
        isCoolingDown = false;
        tmpShootingTime = 0;
      }
    }
  }
  SetHeatBar();
}

void WeaponFire::Fire() {
  if (isCoolingDown || isShooting) return;
  if (muzzle) muzzle->SetActive(true);
  isShooting = true;
}

void WeaponFire::StopFire() {
  if (muzzle) muzzle->SetActive(false);
  isShooting = false;
}

void WeaponFire::ShootUnlimited() {
  if (unlimitedShootingPossible) return;
  // Set before the routine starts, so a second pick-up during the period is ignored and does not
  // extend it.
  unlimitedShootingPossible = true;
  StartRoutine(UnlimitedShooting(unlimitedShootingTime));
}

void WeaponFire::OnTriggerBegin(const engine::Collision& collision) {
  if (collision.CompareTag(SHOOTINGUPPICKUPTAG) && CollectsPickUps(collision)) ShootUnlimited();
}

engine::Routine WeaponFire::UnlimitedShooting(float time) {
  unlimitedShootingPossible = true;
  tmpShootingTime = 0;
  SetHeatBar();
  ShowUnlimitedIcon(true);
  // Clearing both flags also frees a locked gun: with the button held, Fire activates the muzzle
  // on its next call.
  isShooting = false;
  isCoolingDown = false;
  tmp = 0;
  while (tmp < time) {
    tmp += engine::Time::DeltaTime();
    if (spriteRenderer) spriteRenderer->color = engine::Color::FromHue(engine::Random::Range(0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  if (spriteRenderer) spriteRenderer->color = defaultSpriteColor;
  unlimitedShootingPossible = false;
  ShowUnlimitedIcon(false);
}

void WeaponFire::ShowUnlimitedIcon(bool shown) {
  if (unlimitiedShootingIndicator) unlimitiedShootingIndicator->SetEnabled(shown);
}

engine::UiImage* WeaponFire::HeatBarImage() const {
  return overheatIndicator ? overheatIndicator->GetComponent<engine::UiImage>() : nullptr;
}

void WeaponFire::SetHeatBar() {
  if (overheatIndicator) overheatIndicator->SetWidth(tmpShootingTime * barMultiplicator);
  if (engine::UiImage* bar = HeatBarImage()) bar->color = isCoolingDown ? overheatedBarColor : heatBarColor;
}

}  // namespace TavrelGames::Aerowisp::Character::Controls
