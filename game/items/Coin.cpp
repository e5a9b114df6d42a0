/*
 * Draws a coin's worth and colour at each activation and credits that worth on the player's first
 * touch. Up to two separate draws decide between the higher, the even higher and the normal worth,
 * and the collected flag links activation and touch.
 */
#include "game/items/Coin.h"

#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Items {
namespace {

// Draws over 0..1000, both ends included.
int DrawPerMille() { return engine::Random::Range(0, 1001); }

}  // namespace

void Coin::Reflect(engine::TypeBuilder& t) {
  t.Field("normalValueWorth", &Coin::normalValueWorth)
      .Field("spriteRenderer", &Coin::spriteRenderer)
      .Field("normalWorthColor", &Coin::normalWorthColor)
      .Field("higherValueColor", &Coin::higherValueColor)
      .Field("higherValueWorth", &Coin::higherValueWorth)
      .Field("chanceForHigherValue", &Coin::chanceForHigherValue)
      .Field("evenHigherValueWorth", &Coin::evenHigherValueWorth)
      .Field("chanceForEvenHigher", &Coin::chanceForEvenHigher);
}

void Coin::OnCreate() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void Coin::OnActivate() {
  collected = false;
  // With 250, the draws 0 to 249 succeed: 250 of 1001, just under 25 percent.
  if (DrawPerMille() < chanceForHigherValue) {
    value = higherValueWorth;
    Tint(higherValueColor);
    return;
  }
  // A fresh draw must hit one exact number, 1 in 1001. As it follows a failed first draw, about
  // one coin in 1334 gets this worth.
  if (DrawPerMille() == chanceForEvenHigher) {
    value = evenHigherValueWorth;
    StartRoutine(ColorChange());
    return;
  }
  // Also removes the colour left by an earlier, higher draw.
  Tint(normalWorthColor);
  value = normalValueWorth;
}

void Coin::OnTriggerBegin(const engine::Collision& collision) {
  // A player with several colliders reports each of them; the flag credits the first.
  if (collected || !collision.CompareTag(PLAYERTAG)) return;
  collected = true;
  Data::GameHandler::AddCoin(value);
}

void Coin::Tint(engine::Color color) {
  if (spriteRenderer) spriteRenderer->color = color;
}

engine::Routine Coin::ColorChange() {
  for (;;) {
    Tint(engine::Color::FromHue(engine::Random::Range(0.0f, 1.0f)));
    // Yields until the next frame; without it the endless loop would never hand back control.
    co_await engine::NextFrame();
  }
}

}  // namespace TavrelGames::Aerowisp::Items
