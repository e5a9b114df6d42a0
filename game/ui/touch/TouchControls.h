#pragma once
// The phone's on-screen stick and fire button. They draw what the engine's touch
// source reads (where the stick finger went down, the knob's offset, a fire finger
// held) and show only while touch is the player's last used input and no menu
// covers them. A finger that lands on a button or a menu belongs to it, not to
// the stick or the gun.
//
// The stick's base rests at the bottom-left corner, `margin` from both edges, and
// moves to where a finger goes down; its size follows the touch source's radius so
// that the knob reaches the rim exactly at full deflection. The fire button keeps
// the place and size its template gives it.

#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace engine {
class TouchSource;
class TypeBuilder;
}  // namespace engine

namespace TavrelGames::Aerowisp::UI {

class TouchControls : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.TouchControls";
  static void Reflect(engine::TypeBuilder& t);

  int playerId = 0;
  engine::Ref<engine::UiImage> stickBase;  // anchored at the bottom-left, pivot in the middle
  engine::Ref<engine::UiImage> stickKnob;  // a child of the base, anchored at its middle
  engine::Ref<engine::UiImage> fireButton;
  engine::AssetRef<engine::Sprite> fireSprite, firePressedSprite;
  float margin = 48;  // canvas pixels from the screen's edges to the resting stick

  bool shown() const { return shown_; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  engine::TouchSource* Source() const;
  bool Covered() const;
  void Show(bool shown);
  void Place(const engine::TouchSource& touch);

  bool shown_ = false;
};

}  // namespace TavrelGames::Aerowisp::UI
