/*
 * Runs a pooled pick-up from activation to removal. Activation resets the per-use state, and the
 * frame update then counts the item's age, speeds its animation up twice and removes it at the end
 * of its lifetime. A player's touch takes the other path: effect, trigger and sound start
 * together, and AnimationEnd later waits for the sound before removing the item. The collected
 * flag separates the two paths, so a timeout cannot cut off a collection that has begun.
 */
#include "game/items/DropableItem.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace TavrelGames::Aerowisp::Items {

void DropableItem::Reflect(engine::TypeBuilder& t) {
  t.Field("parentObject", &DropableItem::parentObject)
      .Field("pickUpCollider", &DropableItem::pickUpCollider)
      .Field("shouldDisapperAfterTime", &DropableItem::shouldDisapperAfterTime)
      .Field("timeToDisappear", &DropableItem::timeToDisappear)
      .Field("audioSource", &DropableItem::audioSource)
      .Field("collectClip", &DropableItem::collectClip)
      .Field("animator", &DropableItem::animator)
      .Field("collectEffectTag", &DropableItem::collectEffectTag)
      .Field("lifetimeModule", &DropableItem::lifetimeModule)
      .Field("startColor", &DropableItem::startColor)
      .Operation("Disable", &DropableItem::Disable)
      .Operation("AnimationEnd", &DropableItem::AnimationEnd);
}

void DropableItem::OnCreate() {
  if (!parentObject) parentObject = gameObject().parent();
  if (!pickUpCollider) pickUpCollider = GetComponent<engine::CircleCollider>();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!animator) animator = GetComponent<engine::Animator>();
  // Kept as the baseline because SetAnimatorSpeed multiplies the current speed; OnActivate goes
  // back to this value.
  if (animator) initialAnimatorSpeed = animator->speed;
  if (engine::GameObject* effect = world().FindWithTag(collectEffectTag))
    collectEffect = effect->GetComponent<engine::ParticleBurst>();
  if (!collectEffect)
    engine::Log::Error("Pick-up \"" + gameObject().name() + "\": no object tagged \"" + collectEffectTag +
                       "\" with a ParticleBurst; it is collected without the collect effect.");
}

void DropableItem::OnStart() {
  if (!animator) engine::Log::Error("Pick-up \"" + gameObject().name() + "\": its animation controller is not set.");
}

// The object is reused, so whatever the last use changed is undone here: age, flag, collider,
// speed and a collect trigger that may still be pending.
void DropableItem::OnActivate() {
  tmpTImer = 0;
  collected = false;
  if (pickUpCollider) pickUpCollider->SetEnabled(true);
  speedUpOnce = speedUpTwice = false;
  if (!animator) return;
  animator->speed = initialAnimatorSpeed;
  animator->ResetTrigger(animatorCollectTrigger);
}

// One branch runs per frame, so removal comes only after both speed-ups. With timeToDisappear 5
// the speed rises to 1.4 times after about 2.27 s and to 2.8 times after about 3.33 s, and the
// item leaves at 5 s.
void DropableItem::OnFrame() {
  tmpTImer += engine::Time::DeltaTime();
  if (!shouldDisapperAfterTime) return;
  if (tmpTImer > timeToDisappear / 2.2f && !speedUpOnce) {
    SetAnimatorSpeed(1.4f);
    speedUpOnce = true;
  } else if (tmpTImer > timeToDisappear / 1.5f && !speedUpTwice) {
    SetAnimatorSpeed(2.0f);
    speedUpTwice = true;
  } else if (tmpTImer >= timeToDisappear) {
    Disable();
  }
}

void DropableItem::SetAnimatorSpeed(float factor) {
  if (animator) animator->speed *= factor;
}

void DropableItem::Disable() {
  if (!collected) Remove();
}

void DropableItem::OnTriggerBegin(const engine::Collision& collision) {
  // A player with several colliders reports each of them; the flag collects once.
  if (!collected && collision.CompareTag(PLAYERTAG)) Collect();
}

void DropableItem::Collect() {
  if (collectEffect) {
    // The effect object is shared, so this kind's colours have to be set before each play.
    collectEffect->gradient = lifetimeModule;
    collectEffect->startColor = startColor;
    collectEffect->PlayAt(transform().position().xy());
  }
  collected = true;
  if (pickUpCollider) pickUpCollider->SetEnabled(false);
  if (animator) animator->SetTrigger(animatorCollectTrigger);
  if (audioSource && collectClip) {
    // Played as the source's own clip, not as a one-shot, so that it reports
    // whether it is still playing.
    audioSource->clip = collectClip;
    audioSource->loop = false;
    audioSource->Play();
  }
}

void DropableItem::AnimationEnd() { StartRoutine(RemoveAfterSound()); }

// Without a source, or with a silent one, the loop is skipped and the item is removed at once.
engine::Routine DropableItem::RemoveAfterSound() {
  while (audioSource && audioSource->isPlaying()) co_await engine::NextFrame();
  Remove();
}

void DropableItem::Remove() {
  gameObject().SetActive(false);
  if (parentObject) parentObject->SetActive(false);
}

}  // namespace TavrelGames::Aerowisp::Items
