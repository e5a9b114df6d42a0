#include "game/character/TransformBar.h"

namespace TavrelGames::Aerowisp::Character {

void TransformBar::Reflect(engine::TypeBuilder& t) { t.Field("bar", &TransformBar::bar); }

void TransformBar::OnStart() {
  if (!bar) bar = &gameObject();
}

void TransformBar::SetSize(float sizeNormalized) {
  // Callers may set the size before the first frame, when OnStart has not run yet.
  if (!bar) bar = &gameObject();
  bar->transform().SetLocalScale({sizeNormalized, 1, 0});
}

}  // namespace TavrelGames::Aerowisp::Character
