#include "game/character/TransformBar.h"

#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Aerowisp::Character {

void TransformBar::Reflect(engine::TypeBuilder& t) {
  t.Field("bar", &TransformBar::bar)
      .Field("background", &TransformBar::background)
      .Field("fullScale", &TransformBar::fullScale)
      .Field("hideWhenFull", &TransformBar::hideWhenFull);
}

void TransformBar::OnStart() {
  if (!bar) bar = &gameObject();
}

void TransformBar::SetSize(float sizeNormalized) {
  // Callers may set the size before the first frame, when OnStart has not run yet.
  if (!bar) bar = &gameObject();
  bar->transform().SetLocalScale({sizeNormalized * fullScale.x, fullScale.y, 0});
  if (!hideWhenFull) return;
  const bool show = sizeNormalized < 1;
  bar->SetActive(show);
  if (background) background->SetActive(show);
}

}  // namespace TavrelGames::Aerowisp::Character
