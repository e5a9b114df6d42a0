#pragma once
// A short line over the level or menu saying that progress could not be saved;
// it fades on its own and catches no touch. Lives across scene loads, since a
// failed save is usually followed by one.

#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"
#include "game/core/Singleton.h"

namespace TavrelGames::Aerowisp::Data {

// The notice's words come from the language tables; the English text stands in when a
// table lacks the key.
inline constexpr const char* progressNotSavedKey = "ProgressNotSaved";
inline constexpr const char* progressNotSavedEnglish = "Progress could not be saved.";

class SaveFailureNotice : public Utilities::Singleton<SaveFailureNotice> {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Data.SaveFailureNotice";
  static constexpr float shownSeconds = 3.0f;  // fully visible, then
  static constexpr float fadeSeconds = 1.0f;   // fading out
  static constexpr int sortOrder = 300;        // above every overlay

  // Creates the notice, which shows itself at every failed save from then on.
  static void Watch();
  // Shows (or restarts) the notice.
  static void Show();

  engine::Ref<engine::UiText> label;  // made when the notice is created

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ShowNow();
  float remainingSeconds = 0;
};

}  // namespace TavrelGames::Aerowisp::Data
