#include "game/character/HurtScreenEdge.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/character/PlayerHealth.h"

namespace TavrelGames::Aerowisp::Character {

void HurtScreenEdge::Reflect(engine::TypeBuilder& t) {
  t.Field("image", &HurtScreenEdge::image)
      .Field("peakAlpha", &HurtScreenEdge::peakAlpha)
      .Field("fadeSeconds", &HurtScreenEdge::fadeSeconds);
}

void HurtScreenEdge::OnCreate() {
  if (!image) image = GetComponent<engine::UiImage>();
  if (image) image->color.a = 0;
}

void HurtScreenEdge::OnStart() {
  engine::GameObject* player = world().FindWithTag("Player");
  if (player) player_ = player->GetComponent<PlayerHealth>();
  if (player_) player_->DoOnHurt.Add(this, [this] { Show(); });
}

void HurtScreenEdge::OnDestroy() {
  if (player_) player_->DoOnHurt.Remove(this);
}

void HurtScreenEdge::Show() {
  if (!image) return;
  image->FadeTo(peakAlpha, 0);
  image->FadeTo(0, fadeSeconds);
}

}  // namespace TavrelGames::Aerowisp::Character
