#pragma once
// A picture (or a plain colour without one) filling the widget's rectangle (a
// sprite with a border is drawn nine-sliced, see NineSlice.h), with
// a fade of its opacity over game time (scaled seconds, so a paused game holds it).

#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiImage : public UiRect {
 public:
  static constexpr const char* TypeName = "UiImage";
  static void Reflect(TypeBuilder& t);

  AssetRef<Sprite> sprite;
  Color color = Color::White();

  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite.path = s ? s->path : std::string();
    sprite.asset = std::move(s);
  }
  // Moves color.a to `alpha` (0..1) over `seconds` of scaled time; 0 seconds sets it at once.
  void FadeTo(float alpha, float seconds);
  bool fading() const { return fadeLeft_ > 0; }

  void Draw(RenderContext& context, const CanvasRect& rect) override;

 protected:
  void OnFrame() override;

 private:
  float fadeFrom_ = 1, fadeTo_ = 1, fadeLeft_ = 0, fadeTotal_ = 0;
};

}  // namespace engine
