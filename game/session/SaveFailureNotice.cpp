/*
 * Builds a text line in a display layer of its own and shows it when a save fails. Watch brings
 * the singleton into being, and its OnCreate subscribes to the savegame handler. Each failure
 * restarts one countdown, which OnFrame uses for both the full display and the fade.
 */
#include "game/session/SaveFailureNotice.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/DisplayLayer.h"
#include "game/localization/Manager.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::Data {

void SaveFailureNotice::Watch() { Instance(); }

void SaveFailureNotice::Show() {
  if (SaveFailureNotice* notice = Instance()) notice->ShowNow();
}

void SaveFailureNotice::OnCreate() {
  engine::GameObject* layer = engine::World::Current().CreateObject("SaveFailureNotice", &gameObject());
  layer->AddComponent<engine::DisplayLayer>()->sortOrder = sortOrder;
  engine::UiText* text = engine::World::Current().CreateObject("Text", layer)->AddComponent<engine::UiText>();
  // A band along the bottom edge, clear of the centred menus.
  text->anchorMin = {0.1f, 0.04f};
  text->anchorMax = {0.9f, 0.04f};
  text->pivot = {0.5f, 0.0f};
  text->sizeDelta = {0, 48};
  text->fontSize = 28;
  text->text = Localization::Manager::GetLocalizedValueOr(progressNotSavedKey, progressNotSavedEnglish);
  label = engine::Ref<engine::UiText>(text);
  // Hidden through the text's own object, so the notice itself stays active and keeps its
  // subscription.
  text->gameObject().SetActive(false);
  SavegameHandler::AddDoOnSaveFailedDelegate(this, [this] { ShowNow(); });
}

void SaveFailureNotice::OnDestroy() {
  Singleton::OnDestroy();
  // The subscribed callback captures this object, so it has to be removed when the notice is
  // destroyed during play.
  if (!SavegameHandler::applicationIsQuitting()) SavegameHandler::RemoveDoOnSaveFailedDelegate(this);
}

void SaveFailureNotice::ShowNow() {
  remainingSeconds = shownSeconds + fadeSeconds;
  if (!label) return;
  label->color.a = 1;
  label->gameObject().SetActive(true);
}

void SaveFailureNotice::OnFrame() {
  if (remainingSeconds <= 0 || !label) return;
  // Unscaled: the game-over and pause screens stop the scaled clock.
  remainingSeconds -= engine::Time::UnscaledDeltaTime();
  // The countdown starts at 3 + 1 = 4 seconds. Anything above 1 is clamped to full opacity; with
  // 0.5 seconds left the alpha is 0.5.
  label->color.a = std::clamp(remainingSeconds / fadeSeconds, 0.0f, 1.0f);
  if (remainingSeconds <= 0) label->gameObject().SetActive(false);
}

}  // namespace TavrelGames::Aerowisp::Data
