#pragma once
// The player's trigger finger: while "Fire" is held the muzzle object is active (its
// firing animation releases the bullets). Firing heats the gun; past its capacity
// the gun locks until it has cooled completely; while locked its heat bar shows the
// overheated colour, and the lock begins with a sound. A "ShootPickUp" grants a period of
// firing without heat, with the sprite flashing in random colours.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/flow/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/character/RectTransformBar.h"

namespace TavrelGames::Aerowisp::Character::Controls {

class WeaponFire : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Controls.WeaponFire";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr int barMultiplicator = 18;  // overlay pixels per second of heat
  static constexpr const char* fireAction = "Fire";
  static constexpr const char* SHOOTINGUPPICKUPTAG = "ShootPickUp";

  engine::Ref<engine::GameObject> muzzle;              // active exactly while firing
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // flashes during unlimited shooting
  engine::Color defaultSpriteColor;                    // taken from the sprite when created
  engine::Color heatBarColor;                          // taken from the heat bar when created
  engine::Ref<TavrelGames::UI::RectTransformBar> overheatIndicatorBackground;
  engine::Ref<TavrelGames::UI::RectTransformBar> overheatIndicator;
  engine::Ref<engine::UiImage> unlimitiedShootingIndicator;  // optional
  engine::Color overheatedBarColor{1.0f, 0.22f, 0.12f, 1};  // the heat bar's colour while locked
  engine::AssetRef<engine::AudioClip> overheatClip;          // played when the gun locks
  int weaponoverheatLevel = 0;        // the savegame's, taken when created
  float timeToOverheat = 0;           // seconds of heat capacity, set at each activation
  float coolDownRate = 4;             // seconds of heat removed per second
  bool canShootUnlimitedAtSpawn = false;
  float unlimitedShootingTime = 5;    // seconds, set at each activation
  float tmpShootingTime = 0;          // seconds of heat
  bool isShooting = false;
  bool isCoolingDown = false;         // overheated: locked until the heat is gone
  bool unlimitedShootingPossible = false;
  int playerId = 0;
  float tmp = 0;                      // seconds into the current unlimited period

  void Fire();
  void StopFire();
  void ShootUnlimited();
  bool overheatSoundPlaying() const { return overheatSound.isPlaying(); }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnTriggerBegin(const engine::Collision& collision) override;

 private:
  engine::Routine UnlimitedShooting(float time);
  void ShowUnlimitedIcon(bool shown);
  void SetHeatBar();
  engine::UiImage* HeatBarImage() const;

  engine::SoundSource overheatSound;
};

}  // namespace TavrelGames::Aerowisp::Character::Controls
