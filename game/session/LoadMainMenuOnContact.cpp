/*
 * The touch does its one-time work inside the trigger callback: analytics, loading display and
 * flag. The delay and the scene switch are left to a routine.
 */
#include "game/session/LoadMainMenuOnContact.h"

#include "engine/analytics/Analytics.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

void LoadMainMenuOnContact::Reflect(engine::TypeBuilder& t) {
  t.Field("loadingScene", &LoadMainMenuOnContact::loadingScene)
      .Field("loadingtriggered", &LoadMainMenuOnContact::loadingtriggered)
      .Field("secondsBeforeLoading", &LoadMainMenuOnContact::secondsBeforeLoading);
}

void LoadMainMenuOnContact::OnActivate() { engine::Analytics::TutorialStart(tutorialId); }

void LoadMainMenuOnContact::OnTriggerBegin(const engine::Collision& collision) {
  if (!collision.CompareTag("Player") || loadingtriggered) return;
  engine::Analytics::TutorialComplete(tutorialId);
  if (auto* loading = loadingScene.get()) loading->SetActive(true);
  // Set before the routine starts, so touches during the delay return early and neither report
  // completion again nor start a second load.
  loadingtriggered = true;
  StartRoutine(LoadMainMenu());
}

engine::Routine LoadMainMenuOnContact::LoadMainMenu() {
  // A delay of 0 or less skips the wait altogether.
  if (secondsBeforeLoading > 0) co_await engine::WaitSeconds(secondsBeforeLoading);
  // Not in the background; the switch itself still waits for the frame boundary,
  // never happening inside a contact notification.
  engine::SceneManager::Current().LoadScene(mainMenuSceneName);
}
