/*
 * Adds level scaling, hit effects and a health bar to the shared Health behaviour. Creation
 * multiplies the damage fields by the player's weapon level, copies the difficulty and subscribes
 * the death handlers. The maximum is computed from difficulty and level whenever
 * CalculateMaximumHealth is called. A hit goes through the base first, then plays its effect and
 * redraws the bar. A death can raise the level, which counts from the next maximum computed.
 */
#include "game/enemy/EnemyHealth.h"

#include <span>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/WrappingMath.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/character/PlayerHealth.h"
#include "game/core/Util.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Character::Enemy {
namespace {
// Slight shades, far enough apart to tell two overlapping copies apart, near enough
// to white to keep the kind recognisable.
constexpr engine::Color kCrowdShades[] = {
    {1, 1, 1, 1}, {1, 0.88f, 0.78f, 1}, {0.8f, 0.9f, 1, 1}, {0.9f, 1, 0.82f, 1}};

// Copies created so far, per kind (object name).
int NextCrowdSlot(const std::string& kind) {
  // Static, so the counts outlive the copies they number. A kind not seen before starts at 0, and
  // the post-increment hands its first copy slot 0.
  static std::map<std::string, int> created;
  return created[kind]++;
}
}  // namespace

void EnemyHealth::Reflect(engine::TypeBuilder& t) {
  Health::Reflect(t);
  t.Field("baseHealth", &EnemyHealth::baseHealth)
      .Field("healthPerLevel", &EnemyHealth::healthPerLevel)
      .Field("healthPerDifficulty", &EnemyHealth::healthPerDifficulty)
      .Field("deathsToLevelUp", &EnemyHealth::deathsToLevelUp)
      .Field("currentHealthLevel", &EnemyHealth::currentHealthLevel)
      .Field("transformHealthBar", &EnemyHealth::transformHealthBar)
      .Field("animationsToUse", &EnemyHealth::animationsToUse)
      .Field("useRandomAnimationColor", &EnemyHealth::useRandomAnimationColor)
      .Field("blinkOnDeath", &EnemyHealth::blinkOnDeath)
      .Field("invincibilityMaxTime", &EnemyHealth::invincibilityMaxTime);
}

void EnemyHealth::OnCreate() {
  Health::OnCreate();
  TakeCrowdSlot();
  if (!transformHealthBar) transformHealthBar = GetComponentInChildren<TransformBar>(true);
  if (engine::GameObject* effect = world().FindWithTag(sparkleAnimationHandlerTag))
    sparkleAnimationHandler = effect->GetComponent<VFX::SparkleAnimationHandler>();
  playersDamageLevel = Data::SavegameHandler::GetCurrentDamageLevel();
  // The products replace the fields, so this belongs in creation and not in activation: at weapon
  // level 3 a damage of 2 becomes 6 once, where repeating it for each reuse would give 18, then
  // 54.
  damagePerBullet = engine::Wrapping::Mul(damagePerBullet, playersDamageLevel);
  damagePerLaserShot = engine::Wrapping::Mul(damagePerLaserShot, playersDamageLevel);
  damagePerElectroBall = engine::Wrapping::Mul(damagePerElectroBall, playersDamageLevel);
  damagePerToxicShot = engine::Wrapping::Mul(damagePerToxicShot, playersDamageLevel);
  damagePerBomb = engine::Wrapping::Mul(damagePerBomb, playersDamageLevel);
  currentDifficulty = *Data::GameHandler::selectedLevelDifficulty;
  DoOnDeath.Add(this, [this] { LevelUp(); });
  DoOnDeath.Add(this, [] { Data::GameHandler::KilledEnemy(); });
  if (blinkOnDeath) {
    blinkingTime = 5;
    DoOnDeath.Add(this, [this] { StartRoutine(Blink()); });
  }
}

void EnemyHealth::OnActivate() {
  Health::OnActivate();
  Tint(1.0f);
  // UpdateHealthBar runs only on damage or healing, so a reused copy needs its bar set back to
  // full here.
  if (transformHealthBar) transformHealthBar->SetSize(1);
}

void EnemyHealth::TakeCrowdSlot() {
  const int slot = NextCrowdSlot(gameObject().name());
  // Shades repeat after four copies and draw orders after eight. Slot 5 gets shade 1 and order
  // offset 5; slot 9 gets shade 1 again but offset 1. Only copies eight slots apart share both.
  shade = kCrowdShades[slot % std::size(kCrowdShades)];
  if (spriteRenderer) spriteRenderer->orderInLayer += slot % kCrowdOrders;
}

// Stops at maxLevel: level 49 raised by 5 gives 50. The current maximum health is not touched.
void EnemyHealth::IncreaseLevel(int amount) { currentHealthLevel = std::min(maxLevel, currentHealthLevel + amount); }

int EnemyHealth::CaluclateMaxHealth(int difficulty, int level) const {
  // Util takes the level before the difficulty, the reverse of this method's own parameters. Both
  // are int, so swapping them would still compile.
  return Utilities::Util::CalculateMaxHealth(baseHealth, level, healthPerLevel, difficulty, healthPerDifficulty);
}

int EnemyHealth::CalculateMaximumHealth() { return CaluclateMaxHealth(currentDifficulty, currentHealthLevel); }

// Adds up frame times and yields once per frame, so the flag falls on the first frame after the
// sum reaches the limit. With frames of 0.4 s and a time of 1, that is after three frames (1.2 s).
// A time of 0 skips the loop.
engine::Routine EnemyHealth::InvinicibleTime(float time) {
  tmp = 0;
  invincible = true;
  while (tmp < time) {
    tmp += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  invincible = false;
}

void EnemyHealth::InfilictDamage(int amount, bool /*cameraShake*/) {
  // The base is told not to shake the camera, whatever the caller asked for.
  Health::InfilictDamage(amount, false);
  // The hit effect plays whether or not the hit did damage.
  if (VFX::SparkleAnimationHandler* sparkle = sparkleAnimationHandler.get()) {
    const engine::Vec3 at = transform().position();
    if (useRandomAnimationColor)
      sparkle->PlayRandomAnimation(at);
    else if (!animationsToUse.empty())
      sparkle->PlayAnimation(std::span<const VFX::SparkleAnimationType>(animationsToUse), at);
  }
  // Must come after the base call, which applies the hit to the health that the bar shows.
  UpdateHealthBar();
}

void EnemyHealth::AddHealth(int amount) {
  Health::AddHealth(amount);
  UpdateHealthBar();
}

void EnemyHealth::UpdateHealthBar() {
  // A maximum of 0 (a template with no health) would give no finite ratio.
  if (transformHealthBar && maximumHealth > 0)
    transformHealthBar->SetSize(static_cast<float>(currentHealth) / static_cast<float>(maximumHealth));
}

void EnemyHealth::LevelUp() {
  // With the default of 3, death counts 3, 6 and 9 each add a level. The test for 0 comes first
  // because a remainder by 0 is undefined.
  if (deathsToLevelUp != 0 && deathCounter % deathsToLevelUp == 0) IncreaseLevel(1);
  // Raised at each death, whether or not the level went up.
  PlayerHealth::IncreasePointsMultiplier();
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy
