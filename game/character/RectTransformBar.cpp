#include "game/character/RectTransformBar.h"

#include "engine/scene/GameObject.h"

namespace TavrelGames::UI {

void RectTransformBar::Reflect(engine::TypeBuilder& t) {
  t.Field("bar", &RectTransformBar::bar).Field("initialHeight", &RectTransformBar::initialHeight);
}

engine::UiRect* RectTransformBar::Bar() {
  if (!bar) bar = GetComponent<engine::UiRect>();
  return bar.get();
}

void RectTransformBar::OnCreate() {
  if (engine::UiRect* rect = Bar()) initialHeight = rect->sizeDelta.y;
}

void RectTransformBar::SetSize(float sizeNormalized) {
  if (engine::UiRect* rect = Bar()) rect->transform().SetLocalScale({sizeNormalized, 1, 0});
}

void RectTransformBar::SetWidth(float value) {
  engine::UiRect* rect = Bar();
  if (!rect) return;
  if (initialHeight == 0) initialHeight = rect->sizeDelta.y;
  rect->sizeDelta = {value, initialHeight};
}

}  // namespace TavrelGames::UI
