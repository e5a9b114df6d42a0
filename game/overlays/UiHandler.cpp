/*
 * Serves static requests through the singleton instance, and ignores them while there is none.
 * Showing or hiding an overlay first makes sure a live object exists in the map, creating it from
 * its template if needed, and then sets its active state. Click sounds are loaded at start and
 * share one audio source.
 */
#include "game/overlays/UiHandler.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneData.h"

namespace TavrelGames::UI {
namespace {

// Turns a failed load into a null clip, which Play skips, so a missing sound costs only that
// sound.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
  try {
    return engine::AudioClip::Load(path);
  } catch (const engine::DataError& e) {
    engine::Log::Warning(e.what());
    return nullptr;
  }
}

}  // namespace

void UiHandler::OnStart() {
  buttonClickedAudio = LoadClip(buttonClickedAudioResourcePath);
  buttonbackClickedAudio = LoadClip(buttonbackClickedAudioResourcePath);
  audioSource = engine::Ref<engine::AudioSource>(gameObject().AddComponent<engine::AudioSource>());
  try {
    auto mixer = engine::AudioMixer::Load(MixerResourcesPAth);
    // The name is compared again because the search can return several groups; only "SFX" is
    // assigned to the source.
    for (const engine::AudioMixerGroup* group : mixer->FindMatchingGroups("Master"))
      if (group->name == "SFX") audioSource->mixerGroup = group->name;
  } catch (const engine::DataError& e) {
    engine::Log::Warning(e.what());  // the source keeps its default output
  }
}

void UiHandler::ClickedButton() {
  if (UiHandler* h = Instance()) h->Play(h->buttonClickedAudio);
}

void UiHandler::ClickedBackButton() {
  if (UiHandler* h = Instance()) h->Play(h->buttonbackClickedAudio);
}

void UiHandler::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (engine::AudioSource* source = audioSource.get(); clip && source) source->PlayOneShot(clip);
}

void UiHandler::EnableUi(UiType type) { SetUiActive(type, true); }

void UiHandler::DisableUi(UiType type) { SetUiActive(type, false); }

// Hiding takes the same path as showing, so hiding an overlay that does not exist yet creates it
// first and then deactivates it.
void UiHandler::SetUiActive(UiType type, bool active) {
  UiHandler* h = Instance();
  if (!h) return;
  h->CheckUiReference(type);
  auto it = h->uis.find(type);
  if (it == h->uis.end()) return;  // missing resource: the request is abandoned
  if (engine::GameObject* overlay = it->second.get()) overlay->SetActive(active);
}

std::string UiHandler::GetResourcePath(UiType type) {
  switch (type) {
    case UiType::LoadingScreen: return LoadingScreenUiResourcesPath;
    case UiType::InternetConnection: return ConnectionUiResourcesPath;
    case UiType::GameOver: return GameOverUiResourcesPath;
  }
  return "";
}

// An entry whose object is gone counts as missing and is replaced. After a failed load nothing is
// stored, so the next request tries again.
void UiHandler::CheckUiReference(UiType type) {
  auto it = uis.find(type);
  if (it == uis.end() || !it->second) GetUi(type);
}

void UiHandler::GetUi(UiType type) {
  engine::GameObject* overlay = nullptr;
  try {
    overlay = engine::TemplateRef::Load(GetResourcePath(type)).Instantiate(world());
  } catch (const engine::DataError& e) {
    engine::Log::Error(e.what());  // a packaging fault: nothing is stored
  }
  if (!overlay) return;
  uis[type] = engine::Ref<engine::GameObject>(overlay);
  overlay->transform().SetLocalScale({1, 1, 1});
}

}  // namespace TavrelGames::UI
