#pragma once
// A red glow round the screen's edge that flares when the player is hurt and fades
// within half a second, so a hit reads even when the eye is on an enemy. It draws
// four bands along the edges rather than one picture over the whole screen: the
// software renderer pays for every pixel covered, clear ones too.

#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace TavrelGames::Aerowisp::Character {

class PlayerHealth;

class HurtScreenEdge : public engine::UiImage {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.HurtScreenEdge";
  static void Reflect(engine::TypeBuilder& t);

  // Bands that fade from the screen's edge inwards (the UiImage's sprite is unused).
  engine::AssetRef<engine::Sprite> top, bottom, left, right;
  float bandFraction = 0.16f;  // of the screen's height
  float peakAlpha = 0.6f;
  float fadeSeconds = 0.45f;   // scaled time: a paused game holds the glow

  void Show();
  void Draw(engine::RenderContext& context, const engine::CanvasRect& rect) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<PlayerHealth> player_;
};

}  // namespace TavrelGames::Aerowisp::Character
