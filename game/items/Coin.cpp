#include "game/items/Coin.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Items {
namespace {

// Draws over 0..1000, both ends included.
int DrawPerMille() { return engine::Random::Range(0, 1001); }

// Full saturation and brightness; hue in 0..1.
engine::Color Hue(float hue) {
  const float h = hue * 6.0f;
  const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  switch (static_cast<int>(h) % 6) {
    case 0: return {1, x, 0, 1};
    case 1: return {x, 1, 0, 1};
    case 2: return {0, 1, x, 1};
    case 3: return {0, x, 1, 1};
    case 4: return {x, 0, 1, 1};
    default: return {1, 0, x, 1};
  }
}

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
  if (DrawPerMille() < chanceForHigherValue) {
    value = higherValueWorth;
    Tint(higherValueColor);
    return;
  }
  if (DrawPerMille() == chanceForEvenHigher) {
    value = evenHigherValueWorth;
    StartRoutine(ColorChange());
    return;
  }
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
    Tint(Hue(engine::Random::Range(0.0f, 1.0f)));
    co_await engine::NextFrame();
  }
}

}  // namespace TavrelGames::Aerowisp::Items
