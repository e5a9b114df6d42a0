/*
 * Moves the shared sparkle object to a position and starts one animator state there. The overloads
 * choose the state by colour, by a random pick from several colours, or by an index into the
 * combined list, and end in Play, which does nothing without an animator.
 */
#include "game/world/SparkleAnimationHandler.h"

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::Aerowisp::VFX {
namespace {

using H = SparkleAnimationHandler;

// Joins four lists of 7 names into 28 entries, in the order of the loop: ids 0 to 6 are blue and
// id 7 is the first green one. Changing a list's length means changing the 28 too.
constexpr std::array<const char*, 28> Concatenate() {
  std::array<const char*, 28> all{};
  size_t i = 0;
  for (const auto* list : {&H::blueAnimations, &H::greenAnimations, &H::purpleAnimations, &H::redAnimations})
    for (const char* name : *list) all[i++] = name;
  return all;
}

}  // namespace

const std::array<const char*, 28> SparkleAnimationHandler::animations = Concatenate();

void SparkleAnimationHandler::Reflect(engine::TypeBuilder& t) { t.Field("animator", &SparkleAnimationHandler::animator); }

void SparkleAnimationHandler::OnCreate() {
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  maxId = static_cast<int>(animations.size());
}

void SparkleAnimationHandler::PlayAnimation(SparkleAnimationType type, engine::Vec3 position) {
  transform().SetPosition(position);
  const Names* list = nullptr;
  switch (type) {
    case SparkleAnimationType::Blue: list = &blueAnimations; break;
    case SparkleAnimationType::Red: list = &redAnimations; break;
    case SparkleAnimationType::Green: list = &greenAnimations; break;
    case SparkleAnimationType::Purple: list = &purpleAnimations; break;
  }
  if (!list) return;  // an unknown colour moves the effect but plays nothing
  // Relies on the integer Range leaving out its upper bound: 7 names give indices 0 to 6.
  Play((*list)[engine::Random::Range(0, static_cast<int>(list->size()))]);
}

void SparkleAnimationHandler::PlayAnimation(std::span<const SparkleAnimationType> types, engine::Vec3 position) {
  PlayAnimation(types[engine::Random::Range(0, static_cast<int>(types.size()))], position);
}

void SparkleAnimationHandler::PlayRandomAnimation(engine::Vec3 position) {
  // Assumes the four colours have the values 0 to 3; a value without a case would just move the
  // effect.
  PlayAnimation(static_cast<SparkleAnimationType>(engine::Random::Range(0, 4)), position);
}

void SparkleAnimationHandler::PlayAnimation(int id, engine::Vec3 position) {
  if (id < 0 || id >= maxId) id = engine::Random::Range(0, maxId);
  transform().SetPosition(position);
  Play(animations[id]);
}

void SparkleAnimationHandler::Play(const char* state) {
  if (engine::Animator* a = animator.get()) a->Play(state);
}

}  // namespace TavrelGames::Aerowisp::VFX
