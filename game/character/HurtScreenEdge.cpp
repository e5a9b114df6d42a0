/*
 * Flashes four edge bands when the player is hurt. OnStart finds the player and subscribes Show to
 * its hurt event; Show drives the inherited color's alpha, and Draw uses that color for the bands.
 */
#include "game/character/HurtScreenEdge.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/character/PlayerHealth.h"

namespace TavrelGames::Aerowisp::Character {

void HurtScreenEdge::Reflect(engine::TypeBuilder& t) {
  engine::UiImage::Reflect(t);
  t.Field("top", &HurtScreenEdge::top)
      .Field("bottom", &HurtScreenEdge::bottom)
      .Field("left", &HurtScreenEdge::left)
      .Field("right", &HurtScreenEdge::right)
      .Field("bandFraction", &HurtScreenEdge::bandFraction)
      .Field("peakAlpha", &HurtScreenEdge::peakAlpha)
      .Field("fadeSeconds", &HurtScreenEdge::fadeSeconds);
}

// Starts fully transparent, so Draw skips the bands until the first hit.
void HurtScreenEdge::OnCreate() { color.a = 0; }

void HurtScreenEdge::OnStart() {
  engine::GameObject* player = world().FindWithTag("Player");
  if (player) player_ = player->GetComponent<PlayerHealth>();
  if (player_) player_->DoOnHurt.Add(this, [this] { Show(); });
}

void HurtScreenEdge::OnDestroy() {
  // The listener captures this object, so it must be removed before the object goes away; the same
  // pointer serves as its key.
  if (player_) player_->DoOnHurt.Remove(this);
}

void HurtScreenEdge::Show() {
  // The zero-second fade jumps to the peak first, so a new hit during a fade starts again from
  // full strength.
  FadeTo(peakAlpha, 0);
  FadeTo(0, fadeSeconds);
}

void HurtScreenEdge::Draw(engine::RenderContext& context, const engine::CanvasRect& r) {
  if (color.a <= 0) return;
  // Side bands also take their width from the height: at 1000 units high and 0.16, all four are
  // 160 thick.
  const float band = r.h * bandFraction;
  if (top) context.DrawSpriteRect(*top.get(), r.x, r.y, r.w, band, color);
  if (bottom) context.DrawSpriteRect(*bottom.get(), r.x, r.y + r.h - band, r.w, band, color);
  if (left) context.DrawSpriteRect(*left.get(), r.x, r.y, band, r.h, color);
  if (right) context.DrawSpriteRect(*right.get(), r.x + r.w - band, r.y, band, r.h, color);
}

}  // namespace TavrelGames::Aerowisp::Character
