#pragma once
// Shows and hides the full-screen overlays, each made from its packaged template
// the first time it is needed in the current scene, and plays the click sounds.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/overlays/UiType.h"

namespace TavrelGames::UI {

class UiHandler : public Utilities::Singleton<UiHandler> {
 public:
  static constexpr const char* TypeName = "TavrelGames.UI.UiHandler";

  engine::Ref<engine::AudioSource> audioSource;  // added to this object when the handler starts
  std::shared_ptr<engine::AudioClip> buttonClickedAudio;
  std::shared_ptr<engine::AudioClip> buttonbackClickedAudio;
  // Overlays of the current scene; an entry reads missing once its scene is gone.
  std::map<UiType, engine::Ref<engine::GameObject>> uis;

  static void EnableLoadingScreen() { EnableUi(UiType::LoadingScreen); }
  static void DisbaleLoadingScreen() { DisableUi(UiType::LoadingScreen); }
  static void EnableInternetConnectionUi() { EnableUi(UiType::InternetConnection); }
  static void DisbaleInternetConnectionUi() { DisableUi(UiType::InternetConnection); }
  static void EnableGameOverUi() { EnableUi(UiType::GameOver); }
  static void DisableGameOverUi() { DisableUi(UiType::GameOver); }
  static void ClickedButton();
  static void ClickedBackButton();
  static void EnableUi(UiType type);
  static void DisableUi(UiType type);

 protected:
  void OnStart() override;

 private:
  static constexpr const char* buttonClickedAudioResourcePath = "UI/Sounds/buttonclick";
  static constexpr const char* buttonbackClickedAudioResourcePath = "UI/Sounds/buttonbackclick";
  static constexpr const char* MixerResourcesPAth = "Audio/MasterMixer";
  static constexpr const char* ConnectionUiResourcesPath = "UI/Prefabs/InternetConnectionUi";
  static constexpr const char* LoadingScreenUiResourcesPath = "UI/Prefabs/LoadingScreenUi";
  static constexpr const char* GameOverUiResourcesPath = "UI/Prefabs/GameOverUi";

  static std::string GetResourcePath(UiType type);
  static void SetUiActive(UiType type, bool active);
  void Play(const std::shared_ptr<engine::AudioClip>& clip);
  void CheckUiReference(UiType type);
  void GetUi(UiType type);
};

}  // namespace TavrelGames::UI
