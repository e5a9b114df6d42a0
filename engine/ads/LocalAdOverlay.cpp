/*
 * Builds the advertisement's widgets under one root object and keeps references to those it needs
 * later. The owner feeds it the seconds left and learns of a close click through the callback;
 * nothing here ends the video. The references can become empty if the objects are destroyed
 * elsewhere, so each use checks them first.
 */
#include "engine/ads/LocalAdOverlay.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

template <class W>
W* AddWidget(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
  W* widget = parent.world().CreateObject(name, &parent)->AddComponent<W>();
  widget->anchoredPosition = position;
  widget->sizeDelta = size;
  return widget;
}

UiText* AddText(GameObject& parent, const char* name, Vec2 position, int fontSize, std::string text) {
  // The box is one and a half times the font size high, so a 56 caption gets a height of 84.
  UiText* label = AddWidget<UiText>(parent, name, position, {1000, fontSize * 1.5f});
  label->fontSize = fontSize;
  label->text = std::move(text);
  return label;
}

}  // namespace

LocalAdOverlay::LocalAdOverlay(World& world, LocalAdTexts texts, bool testMode, std::function<void()> onClose)
    : texts_(std::move(texts)) {
  GameObject* root = world.CreateObject("Advertisement");
  root->KeepAcrossSceneLoads();

  root->AddComponent<DisplayLayer>()->sortOrder = kSortOrder;
  root_ = root;

  // Stretched over the whole canvas; as a raycast target it keeps clicks from the game below.
  UiImage* backdrop = AddWidget<UiImage>(*root, "Backdrop", {0, 0}, {0, 0});
  backdrop->anchorMin = {0, 0};
  backdrop->anchorMax = {1, 1};
  backdrop->color = {0.06f, 0.07f, 0.10f, 1};
  backdrop->raycastTarget = true;

  AddText(*root, "Caption", {0, 80}, 56, testMode ? texts_.testCaption : texts_.caption);
  countdown_ = AddText(*root, "Countdown", {0, -20}, 32, "");

  UiButton* close = AddWidget<UiButton>(*root, "Close", {-24, -24}, {180, 64});
  // Anchors and pivot share one corner, so the position of -24, -24 is the gap between the canvas
  // corner and the button's own.
  close->anchorMin = close->anchorMax = close->pivot = {1, 1};
  close->label = texts_.close;
  close->cancel = true;
  closeListener_ = close->onClick.AddListener(std::move(onClose));
  close_ = close;
}

LocalAdOverlay::~LocalAdOverlay() {
  // The listener goes before the root is destroyed, so a click can no longer reach the owner's
  // callback once this object is gone.
  if (UiButton* close = close_.get()) close->onClick.RemoveListener(closeListener_);
  if (GameObject* root = root_.get()) Destroy(root);
}

void LocalAdOverlay::ShowSecondsLeft(int seconds) {
  if (UiText* countdown = countdown_.get()) countdown->text = texts_.Countdown(seconds);
}

}  // namespace engine
