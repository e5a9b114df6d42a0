#pragma once
// The full-screen picture of a stand-in advertisement, built in code so it needs
// no game asset: a backdrop that catches every pointer, a caption, a countdown
// and a close button, on a display layer above every other. It survives scene
// loads and is destroyed with this object.

#include <functional>
#include <string>

#include "engine/ads/LocalAdTexts.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
class World;

class LocalAdOverlay {
 public:
  static constexpr int kSortOrder = 10000;  // above the game's display layers

  // `onClose` runs when the close button is clicked.
  LocalAdOverlay(World& world, LocalAdTexts texts, bool testMode, std::function<void()> onClose);
  ~LocalAdOverlay();
  LocalAdOverlay(const LocalAdOverlay&) = delete;
  LocalAdOverlay& operator=(const LocalAdOverlay&) = delete;

  void ShowSecondsLeft(int seconds);
  // False once something else has destroyed the overlay's objects.
  bool present() const { return static_cast<bool>(root_); }
  GameObject* root() const { return root_.get(); }

 private:
  LocalAdTexts texts_;
  Ref<GameObject> root_;
  Ref<UiText> countdown_;
  Ref<UiButton> close_;
  int closeListener_ = 0;
};

}  // namespace engine
