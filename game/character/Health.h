#pragma once
// Hit points shared by the player and the enemies: contacts with tagged objects
// become damage, healing or invincibility; death is announced to listeners in the
// order they were added. The subclass supplies the maximum, the invincibility
// time and the invincibility sequence.

#include <cstdint>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/flow/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/ListenerList.h"

namespace engine {
class Collider;
}

namespace engine {
class Animator;
class ParticleBurst;
class SpriteRenderer;
}  // namespace engine

namespace TavrelGames::Aerowisp::Character {

class Health : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Health";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* BULLETTAG = "Bullet";
  static constexpr const char* BOMBTAG = "Bomb";
  static constexpr const char* LASERTAG = "Laser";
  static constexpr const char* ADDHEALTHOBJECTTAG = "HealthPickUp";
  static constexpr const char* INVINCIBLEPICKUPTAG = "InvinciblePickUp";
  static constexpr const char* ELECTROBALLTAG = "ElectroBall";
  static constexpr const char* TOXICSHOTTAG = "ToxicShot";
  static constexpr const char* WOODTRAPSPIKESTAG = "WoodtrapSpike";

  int deathCounter = 0;                 // deaths since creation (pooled enemies die many times)
  int currentHealth = 100;              // 0 means dead
  int maximumHealth = 0;                // set at each activation
  int healthToHeal = 5;                 // percent of maximumHealth healed by a health pick-up
  int damagePerBullet = 1;
  int damagePerLaserShot = 1;
  int damagePerBomb = 1;
  int damagePerElectroBall = 4;
  int damagePerToxicShot = 1;
  int damagePerWoodTrapWithSpikes = 30;
  bool invincibleAtSpawn = false;
  float invincibilityTime = 5;          // seconds, recomputed at each activation
  bool invincible = false;              // damage ignored, no new invincibility sequence
  engine::Ref<engine::Animator> animator;        // receives "die"; found on the object if unset
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // tinted while blinking; found if unset
  engine::Ref<engine::ParticleBurst> deathBurst;  // debris thrown at death; found on the object or a child if unset
  std::vector<engine::AssetRef<engine::AudioClip>> hurtAudios;  // one at random per non-lethal hit
  engine::AssetRef<engine::AudioClip> deathSound;
  float soundPitchVariation = 0.06f;  // hurt and death sounds ± this share of their pitch
  int layer = 0;                        // own physics layer, taken when created
  int defaultLayer = 0;                 // "Default": used while dead, blinking or invincible
  float blinkingTime = 0.9f;            // seconds
  float blinktimer = 0;                 // seconds into the current blink
  int16_t counter = 0;                  // frames into the current blink
  bool switched = false;                // which blink tint comes next; kept between blinks
  engine::Color shade = engine::Color::White();  // multiplies every tint: tells copies of one kind apart
  Utilities::ListenerList<> DoOnDeath;

  virtual int CalculateMaximumHealth() = 0;
  virtual float CalculateInvincibilityTime() = 0;
  // Keeps the object invincible for `time` seconds.
  virtual engine::Routine InvinicibleTime(float time) = 0;
  // `cameraShake` is ignored here; the player uses it.
  virtual void InfilictDamage(int amount, bool cameraShake);
  virtual void AddHealth(int amount);

  void ActivateInvincibility(float time);
  void PlayDeathSound();
  // What a health pick-up heals during this activation (hit points).
  int HealAmount() const { return healAmount; }

  // Opacity of the white hit flash in the frames after a hit that did damage.
  static constexpr float kFlashFrames[] = {1.0f, 1.0f, 0.5f};

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(const engine::Collision& collision) override;

  void OnDeath();
  engine::Routine Blink();
  engine::Routine HitFlash();
  void Tint(float brightness);

  int healAmount = 0;

 private:
  engine::SoundSource soundSource;  // plays hurt and death sounds
  void ReactToContact(const engine::Collision& contact);
  bool FirstContactThisFrame(const engine::Collider* other);

  // The other colliders already reacted to in the current frame (compared, never used).
  std::vector<const engine::Collider*> contactsThisFrame_;
  uint64_t contactsFrame_ = 0;
};

}  // namespace TavrelGames::Aerowisp::Character
