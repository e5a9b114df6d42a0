/*
 * Draws the stick and fire button from what the player's TouchSource reports. While active, the
 * component lends the source a claim test that tells whether a finger is on a widget. Each frame
 * it passes on the screen's aspect, places the stick, decides whether the controls show and picks
 * the fire sprite. Finger positions go through ToCanvas, so hit tests and drawing share one
 * coordinate system.
 */
#include "game/ui/touch/TouchControls.h"

#include "engine/input/Input.h"
#include "engine/input/InputSources.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiModule.h"

namespace TavrelGames::Aerowisp::UI {
namespace {

// Where the UI module places a finger, so that the stick and the buttons agree on it.
engine::Vec2 ToCanvas(engine::Vec2 normalised) {
  engine::RenderModule* render = engine::RenderModule::Current();
  // Without a render module a 1280 by 720 canvas is assumed, so {0.5, 0.5} becomes {640, 360}.
  return render ? render->FingerToCanvas(normalised) : engine::Vec2{normalised.x * 1280, normalised.y * 720};
}

bool OnAWidget(engine::Vec2 normalised) {
  engine::UiModule* ui = engine::UiModule::Current();
  return ui && ui->HitTest(ToCanvas(normalised));
}

engine::Vec2 Centre(const engine::CanvasRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

void TouchControls::Reflect(engine::TypeBuilder& t) {
  t.Field("playerId", &TouchControls::playerId)
      .Field("stickBase", &TouchControls::stickBase)
      .Field("stickKnob", &TouchControls::stickKnob)
      .Field("fireButton", &TouchControls::fireButton)
      .Field("fireSprite", &TouchControls::fireSprite)
      .Field("firePressedSprite", &TouchControls::firePressedSprite)
      .Field("margin", &TouchControls::margin);
}

engine::TouchSource* TouchControls::Source() const {
  return engine::Input::Player(playerId).FindSource<engine::TouchSource>();
}

void TouchControls::OnActivate() {
  if (engine::TouchSource* touch = Source()) touch->SetClaimTest(OnAWidget);
  // Starts hidden; the next OnFrame decides whether touch is in use and the controls are
  // uncovered.
  Show(false);
}

void TouchControls::OnDeactivate() {
  // Withdraws the test set in OnActivate, so the source does not keep using it while this
  // component is inactive.
  if (engine::TouchSource* touch = Source()) touch->SetClaimTest(nullptr);
}

// A menu's backdrop over either control catches the pointer there: a menu is open.
bool TouchControls::Covered() const {
  engine::UiModule* ui = engine::UiModule::Current();
  if (!ui) return false;
  for (const engine::Ref<engine::UiImage>& control : {stickBase, fireButton})
    if (const engine::UiImage* image = control.get(); image && ui->HitTest(Centre(image->Rect()))) return true;
  return false;
}

void TouchControls::Show(bool shown) {
  shown_ = shown;
  for (const engine::Ref<engine::UiImage>& control : {stickBase, fireButton})
    if (engine::UiImage* image = control.get()) image->gameObject().SetActive(shown);
}

void TouchControls::OnFrame() {
  engine::TouchSource* touch = Source();
  if (!touch) {
    Show(false);
    return;
  }
  engine::RenderModule* render = engine::RenderModule::Current();
  const engine::Vec2 output = render ? render->OutputSize() : engine::Vec2{1280, 720};
  touch->SetScreenAspect(output.x / output.y);
  // Placed before the cover test, which looks where the controls are.
  Place(*touch);
  Show(engine::Input::LastUsedKind() == engine::InputKind::Touch && !Covered());
  if (engine::UiImage* fire = fireButton.get()) {
    const auto& sprite = touch->Read().fire ? firePressedSprite : fireSprite;
    if (sprite) fire->SetSprite(sprite.asset);
  }
}

void TouchControls::Place(const engine::TouchSource& touch) {
  engine::UiImage* base = stickBase.get();
  if (!base) return;
  // The difference of two converted points gives a length, free of any offset in the mapping. On
  // the fallback canvas a radius of 0.125 becomes 90 pixels.
  const float radius = ToCanvas({0, touch.stickRadius()}).y - ToCanvas({0, 0}).y;
  base->sizeDelta = {2 * radius, 2 * radius};
  const engine::TouchSource::Stick stick = touch.stick();
  if (!stick.held) {
    // The position is that of the base's middle, so the radius is added to keep the rim at the
    // margin: 48 + 90 = 138.
    base->anchoredPosition = {margin + radius, margin + radius};
  } else {
    // Anchored at the parent's bottom-left with y up; the canvas has y down.
    const engine::GameObject* up = base->gameObject().parent();
    const engine::UiRect* parent = up ? up->GetComponentInParent<engine::UiRect>() : nullptr;
    const engine::CanvasRect area = parent ? parent->Rect() : engine::CanvasRect{};
    const engine::Vec2 at = ToCanvas(stick.origin);
    // In an area at {0, 0} sized 1280 by 720, a finger at {200, 600} gives {200, 120}.
    base->anchoredPosition = {at.x - area.x, area.y + area.h - at.y};
  }
  // Scaled by the same radius as the base, so an offset of length 1 puts the knob's middle on the
  // rim.
  if (engine::UiImage* knob = stickKnob.get()) knob->anchoredPosition = stick.knob * radius;
}

}  // namespace TavrelGames::Aerowisp::UI
