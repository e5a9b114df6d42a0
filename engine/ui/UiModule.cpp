/*
 * Turns SDL events into pointer, typing and focus actions on the widgets, and draws the layers as
 * a render overlay. Each BeginFrame polls the events first, which move the focus or only flag a
 * submit or cancel, and ClickShortcuts then performs the clicks. Two kinds of focus live side by
 * side: focused_ is the field being typed into, focusedWidget_ is where key and pad navigation
 * stands. Nearly every decision rests on HitTest, since a widget counts as reachable only if a hit
 * at its centre finds it.
 */
#include "engine/ui/UiModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {
UiModule* current = nullptr;

// A 640x360 window with a 1280x720 output gives a scale of 2, so a click at (100, 50) becomes
// output pixel (200, 100) before the canvas conversion. Without a window under the mouse the scale
// stays 1.
Vec2 MouseToCanvas(int x, int y) {
  RenderModule* render = RenderModule::Current();
  if (!render) return {static_cast<float>(x), static_cast<float>(y)};
  // Window points to output pixels (they differ on high-density screens).
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetMouseFocus()) {
    int ww, wh, ow, oh;
    SDL_GetWindowSize(w, &ww, &wh);
    if (render->sdlRenderer() && SDL_GetRendererOutputSize(render->sdlRenderer(), &ow, &oh) == 0 && ww > 0 && wh > 0)
      sx = static_cast<float>(ow) / ww, sy = static_cast<float>(oh) / wh;
  }
  return render->OutputToCanvas({x * sx, y * sy});
}

// SDL gives finger positions as 0..1 of the window. The fallback size matches the one in
// UiRect::Rect, so (0.5, 0.5) still meets the centre of the layout.
Vec2 FingerToCanvas(float nx, float ny) {
  RenderModule* render = RenderModule::Current();
  return render ? render->FingerToCanvas({nx, ny}) : Vec2{nx * 1280, ny * 720};
}

bool IsArrow(SDL_Keycode key) { return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN; }

// What the arrows stop at: a pressable focusable button or a usable text field.
bool Usable(const UiRect& widget) {
  if (auto* button = dynamic_cast<const UiButton*>(&widget)) return button->focusable && button->interactable;
  if (auto* field = dynamic_cast<const UiInputField*>(&widget)) return field->interactable;
  return false;
}
}  // namespace

UiModule* UiModule::Current() { return current; }

UiModule::UiModule(UiSettings settings) : settings_(settings) {
  current = this;
  listener_ = EventPump::AddListener([this](const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as mouse events under this id. The finger events below
        // handle touches, so these are skipped or one tap would press twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) PointerDown(MouseToCanvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          const Vec2 at = MouseToCanvas(e.motion.x, e.motion.y);
          Hover(at);
          PointerMove(at);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) PointerUp(MouseToCanvas(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        // A finger does not hover, so what the mouse last hovered is forgotten.
        hovered_ = nullptr;
        PointerDown(FingerToCanvas(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION: PointerMove(FingerToCanvas(e.tfinger.x, e.tfinger.y)); break;
      case SDL_FINGERUP: PointerUp(FingerToCanvas(e.tfinger.x, e.tfinger.y)); break;
      case SDL_TEXTINPUT: TypeText(e.text.text); break;
      case SDL_KEYDOWN:
        // While a field is being typed into, keys not named in this branch do nothing here; their
        // characters arrive as SDL_TEXTINPUT. Return is not passed on as navigation, so it does
        // not also submit.
        if (UiInputField* f = focused_.get()) {
          if (e.key.keysym.sym == SDLK_BACKSPACE) f->Backspace();
          if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Focus(nullptr);
          // Escape ends the typing and is still the panel's close key.
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            Focus(nullptr);
            if (!e.key.repeat) HandleNavigationKey(e.key.keysym.sym);
          }
          // A one-line field has no use for arrows: they go on to the next widget.
          if (IsArrow(e.key.keysym.sym)) {
            // MoveFocus measures from focusedWidget_, and a field focused by a pointer press is
            // not stored there yet. MoveFocus ends the typing itself once it finds a widget to go
            // to, else the field keeps it.
            focusedWidget_ = f;
            HandleNavigationKey(e.key.keysym.sym);
          }
        } else if (!e.key.repeat) {
          HandleNavigationKey(e.key.keysym.sym);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN: HandleGamepadButton(e.cbutton.button); break;
      default: break;
    }
  });
}

UiModule::~UiModule() {
  // The listener captures this, so it must be gone before the module is.
  EventPump::RemoveListener(listener_);
  if (overlay_ && RenderModule::Current()) RenderModule::Current()->RemoveOverlay(overlay_);
  // A module constructed later may have taken over as current; that one must stay.
  if (current == this) current = nullptr;
}

void UiModule::BeginFrame() {
  // The render module may be added after this one.
  if (!overlay_)
    if (RenderModule* render = RenderModule::Current())
      overlay_ = render->AddOverlay(settings_.overlayOrder, [this](RenderContext& c) { Draw(c); });
  // Polled before the clicks, so a submit or cancel flagged by an event is carried out within the
  // same BeginFrame.
  EventPump::PollOnce();
  ClickShortcuts();
}

void UiModule::HandleNavigationKey(int key) {
  switch (key) {
    case SDLK_LEFT: MoveFocus({-1, 0}); break;
    case SDLK_RIGHT: MoveFocus({1, 0}); break;
    case SDLK_UP: MoveFocus({0, -1}); break;
    case SDLK_DOWN: MoveFocus({0, 1}); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: Submit(); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: Cancel(); break;
    default: break;
  }
}

void UiModule::HandleGamepadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: MoveFocus({-1, 0}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: MoveFocus({1, 0}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: MoveFocus({0, -1}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: MoveFocus({0, 1}); break;
    case SDL_CONTROLLER_BUTTON_A: Submit(); break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: Cancel(); break;
    default: break;
  }
}

bool UiModule::Reachable(const UiRect& widget) const {
  if (!Usable(widget) || !widget.isActiveAndEnabled()) return false;
  const CanvasRect r = widget.Rect();
  // The hit must be this very widget: a raycast target lying over the centre makes it unreachable
  // even if its edges show. A widget that is no raycast target itself, or has no width or height,
  // is never reachable.
  return HitTest({r.x + r.w / 2, r.y + r.h / 2}) == &widget;
}

// Out of reach only because something lies over it.
bool UiModule::Covered(const UiRect& widget) const {
  return Usable(widget) && widget.isActiveAndEnabled() && !Reachable(widget);
}

// Runs when key navigation has no reachable focus. Say a panel opens over button A: A is pushed
// onto coveredFocus_ and the focus enters the panel. When the panel closes, A is no longer
// covered, so it is popped and focused again. Nested panels unwind the same way, latest first.
void UiModule::RefocusAfterLoss() {
  constexpr size_t kMostRemembered = 16;
  if (UiRect* lost = focusedWidget_.get(); lost && Covered(*lost)) {
    // Removed before being pushed, so a widget appears once, at its latest place; when the list is
    // full the oldest entry goes.
    std::erase(coveredFocus_, focusedWidget_);
    if (coveredFocus_.size() == kMostRemembered) coveredFocus_.erase(coveredFocus_.begin());
    coveredFocus_.push_back(focusedWidget_);
  }
  while (!coveredFocus_.empty()) {
    UiRect* latest = coveredFocus_.back().get();
    if (latest && Covered(*latest)) break;  // its panel is still over it: the focus goes into that panel
    const Ref<UiRect> back = coveredFocus_.back();
    coveredFocus_.pop_back();
    // An entry that is gone, inactive or no longer usable is neither covered nor reachable; it is
    // dropped and the next one tried.
    if (latest && Reachable(*latest)) {
      focusedWidget_ = back;
      return;
    }
  }
  // No focused widget is reachable here, so the empty direction is not used and the first widget
  // in reading order wins.
  MoveFocus({});
}

// Topmost first, as the hit test sees them.
std::vector<UiRect*> UiModule::ReachableWidgets() const {
  std::vector<UiRect*> reachable;
  auto layers = DisplayLayer::Sorted();
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    auto widgets = (*l)->Widgets();
    for (auto w = widgets.rbegin(); w != widgets.rend(); ++w)
      if (Reachable(**w)) reachable.push_back(*w);
  }
  return reachable;
}

UiRect* UiModule::focusedWidget() const {
  UiRect* widget = focusedWidget_.get();
  // An unreachable widget is hidden from callers but stays stored, because RefocusAfterLoss needs
  // it to tell a covered widget from a lost one.
  return widget && Reachable(*widget) ? widget : nullptr;
}

UiButton* UiModule::focusedButton() const { return dynamic_cast<UiButton*>(focusedWidget()); }

void UiModule::MoveFocus(Vec2 direction) {
  const auto centre = [](const UiRect& w) {
    const CanvasRect r = w.Rect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  const std::vector<UiRect*> reachable = ReachableWidgets();
  UiRect* from = focusedWidget();
  UiRect* best = nullptr;
  float bestScore = 0;
  for (UiRect* candidate : reachable) {
    if (candidate == from) continue;
    const Vec2 c = centre(*candidate);
    float score;
    if (from) {
      const Vec2 d = c - centre(*from);
      const float along = d.x * direction.x + d.y * direction.y;
      // Candidates level with the start or behind it are ignored, so the focus does not wrap
      // round; with nothing ahead it stays put.
      if (along <= 0.5f) continue;
      const float across = std::abs(d.x * direction.y - d.y * direction.x);
      // Lowest score wins. Moving right, a widget 100 ahead scores 100, while one 60 ahead and 40
      // aside scores 60 + 2 * 40 = 140 and loses.
      score = along + 2 * across;  // straight ahead beats diagonally closer
    } else {
      // One pixel of height outweighs any x difference below 4096: (900, 100) scores 410500 and
      // comes before (50, 101) with 413746.
      score = c.y * 4096 + c.x;  // reading order: top row first, then left to right
    }
    if (!best || score < bestScore) best = candidate, bestScore = score;
  }
  if (best) {
    focusedWidget_ = best;
    if (focused_ && focused_.get() != best) Focus(nullptr);  // the typing ends where the focus leaves
  }
  // Set even when nothing was found, so ClickShortcuts looks again each frame until a widget is
  // reachable.
  navigatingByKeys_ = true;
}

// Only a flag: several calls before ClickShortcuts runs give one click.
void UiModule::Submit() { submitRequested_ = true; }

void UiModule::Cancel() { cancelRequested_ = true; }

void UiModule::ClickShortcuts() {
  const InputPlayer& input = Input::Player(0);
  std::vector<Ref<UiButton>> chosen;
  // Chosen before anything is clicked, like the shortcuts below: a click may
  // open the very panel a second key would then close again.
  if (std::exchange(submitRequested_, false)) {
    // focusedButton is null when a field has the focus, so a submit either clicks a button or
    // starts typing.
    if (UiButton* button = focusedButton()) chosen.emplace_back(button);
    if (auto* field = dynamic_cast<UiInputField*>(focusedWidget())) Focus(field);
  }
  if (std::exchange(cancelRequested_, false))
    for (UiRect* widget : ReachableWidgets())
      if (auto* button = dynamic_cast<UiButton*>(widget); button && button->cancel) {
        chosen.emplace_back(button);
        break;
      }
  bool shortcutChosen = false;
  std::vector<std::string_view> actions;
  auto layers = DisplayLayer::Sorted();
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    auto widgets = (*l)->Widgets();
    for (auto w = widgets.rbegin(); w != widgets.rend(); ++w) {
      auto* button = dynamic_cast<UiButton*>(*w);
      if (!button || button->shortcut.empty() || !input.GetButtonDown(button->shortcut)) continue;
      // The walk runs topmost first, so one action clicks only the uppermost uncovered button that
      // has it.
      if (std::find(actions.begin(), actions.end(), button->shortcut) != actions.end()) continue;
      // A key may be both submit or cancel and this button's shortcut; the button must not be
      // clicked twice for it.
      if (std::find(chosen.begin(), chosen.end(), Ref<UiButton>(button)) != chosen.end()) continue;
      const CanvasRect r = button->Rect();
      if (HitTest({r.x + r.w / 2, r.y + r.h / 2}) != button) continue;
      actions.push_back(button->shortcut);
      chosen.emplace_back(button);
      shortcutChosen = true;
    }
  }
  // Clicked after the walk: a click may open or close the widgets walked over.
  for (const Ref<UiButton>& button : chosen)
    if (button) button->Click();
  // A shortcut is a key or pad press: the panel it opens shows its focus.
  if (shortcutChosen) navigatingByKeys_ = true;
  // Only after the clicks: a press never lands on a button the player has not seen focused.
  if (navigatingByKeys_ && !focusedWidget()) RefocusAfterLoss();
}

void UiModule::Draw(RenderContext& context) {
  // Drawn in the reverse of HitTest's order, so the widget painted last is the first to be hit.
  for (DisplayLayer* layer : DisplayLayer::Sorted())
    for (UiRect* widget : layer->Widgets()) widget->Draw(context, widget->Rect());
  if (UiRect* widget = focusedWidget()) {
    const CanvasRect r = widget->Rect();
    constexpr float t = 4;  // frame thickness, canvas pixels
    const Color frame{1.0f, 0.86f, 0.3f, 1};
    // The frame lies outside the rect, and the top and bottom strips include the corners: a rect
    // 100 wide gets strips 108 wide.
    context.FillRect(r.x - t, r.y - t, r.w + 2 * t, t, frame);
    context.FillRect(r.x - t, r.y + r.h, r.w + 2 * t, t, frame);
    context.FillRect(r.x - t, r.y, t, r.h, frame);
    context.FillRect(r.x + r.w, r.y, t, r.h, frame);
  }
}

UiRect* UiModule::HitTest(Vec2 p) const {
  auto layers = DisplayLayer::Sorted();
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    auto widgets = (*l)->Widgets();
    for (auto w = widgets.rbegin(); w != widgets.rend(); ++w)
      if ((*w)->raycastTarget && (*w)->Rect().Contains(p)) return *w;
  }
  return nullptr;
}

void UiModule::PointerDown(Vec2 p) {
  UiRect* hit = HitTest(p);
  // A press ends key navigation, so the remembered places are dropped too and no frame is drawn
  // until keys or pad are used again.
  focusedWidget_ = nullptr;
  coveredFocus_.clear();
  navigatingByKeys_ = false;
  // Kept until release, so drags reach this widget even after the pointer has left it.
  pressed_ = hit;
  // A press anywhere but on the focused field ends its editing.
  if (focused_ && static_cast<UiRect*>(focused_.get()) != hit) Focus(nullptr);
  // Comes after the old field's editing has ended, so its onEndEdit runs before the new widget
  // reacts.
  if (hit) hit->OnPointerDown(p);
}

void UiModule::Hover(Vec2 p) { hovered_ = HitTest(p); }

void UiModule::PointerMove(Vec2 p) {
  if (UiRect* r = pressed_.get()) r->OnPointerDrag(p);
}

void UiModule::PointerUp(Vec2 p) {
  UiRect* r = pressed_.get();
  // Cleared before the callback, so code run by the release finds no press in progress.
  pressed_ = nullptr;
  if (r) r->OnPointerUp(p, HitTest(p) == r);
}

void UiModule::Focus(UiInputField* field) {
  if (focused_.get() == field) return;
  if (UiInputField* old = focused_.get()) {
    // Cleared first because SetFocused(false) runs onEndEdit listeners, which may call Focus
    // again. The old field must also finish before the new one starts, or its stop would switch
    // off the text input just begun.
    focused_ = nullptr;
    old->SetFocused(false);
  }
  if (field && field->interactable) {
    focused_ = field;
    field->SetFocused(true);
  }
}

void UiModule::TypeText(const char* utf8) {
  if (UiInputField* f = focused_.get()) f->TypeText(utf8);
}

}  // namespace engine
