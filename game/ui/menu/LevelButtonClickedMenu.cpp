/*
 * Fills and opens three pop-ups and rewires their action buttons on every opening, since one set
 * of panels serves many levels. Opening the play panel starts a request for the level's record;
 * OfferRecord parses the answer into offeredRecord_ and reveals the watch button. A click on it
 * runs WatchRecord, whose download goes to PlayRecord on success or to ShowWatchProblem on
 * failure. shownLevel_ and offeredRecord_ carry the state between these steps, and HideRecordOffer
 * ends the chain by stopping the routines before it drops the offer.
 */
#include "game/ui/menu/LevelButtonClickedMenu.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "game/api/RecordReplayApiCaller.h"
#include "game/localization/Manager.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/menu/LevelSelectMenu.h"
#include "game/watch/RecordWatch.h"
#include "game/watch/WatchedRecord.h"

namespace TavrelGames::Aerowisp::UI {
namespace {

void Hide(const engine::Ref<engine::GameObject>& panel) {
  if (engine::GameObject* object = panel.get()) object->SetActive(false);
}

void Show(const engine::Ref<engine::GameObject>& panel) {
  if (engine::GameObject* object = panel.get()) object->SetActive(true);
}

// The listener keeps its own copy of the panel reference and resolves it at the click, so a panel
// that is unset by then is skipped by Hide.
void HideOnClick(const engine::Ref<engine::UiButton>& button, const engine::Ref<engine::GameObject>& panel) {
  if (engine::UiButton* b = button.get()) b->onClick.AddListener([panel] { Hide(panel); });
}

}  // namespace

void LevelButtonClickedMenu::Reflect(engine::TypeBuilder& t) {
  t.Field("unlockLevelPanel", &LevelButtonClickedMenu::unlockLevelPanel)
      .Field("unlockButton", &LevelButtonClickedMenu::unlockButton)
      .Field("closeUnlockPanelButton", &LevelButtonClickedMenu::closeUnlockPanelButton)
      .Field("costText", &LevelButtonClickedMenu::costText)
      .Field("playLevelPanel", &LevelButtonClickedMenu::playLevelPanel)
      .Field("playButton", &LevelButtonClickedMenu::playButton)
      .Field("closePlayLevelPanelButton", &LevelButtonClickedMenu::closePlayLevelPanelButton)
      .Field("infoText", &LevelButtonClickedMenu::infoText)
      .Field("unlockConditionalPanel", &LevelButtonClickedMenu::unlockConditionalPanel)
      .Field("closeUnlockConditionalPanelButton", &LevelButtonClickedMenu::closeUnlockConditionalPanelButton)
      .Field("unlockInfoText", &LevelButtonClickedMenu::unlockInfoText)
      .Field("watchRecordButton", &LevelButtonClickedMenu::watchRecordButton)
      .Field("watchRecordInfoText", &LevelButtonClickedMenu::watchRecordInfoText);
}

// The close buttons are wired once here, unlike the unlock and play buttons, whose listeners are
// replaced at each opening. The close button of the play panel gets two listeners: one hides the
// panel, the other stops a running request and drops the offer.
void LevelButtonClickedMenu::OnCreate() {
  HideOnClick(closeUnlockPanelButton, unlockLevelPanel);
  HideOnClick(closePlayLevelPanelButton, playLevelPanel);
  HideOnClick(closeUnlockConditionalPanelButton, unlockConditionalPanel);
  // A closed page asks nothing more.
  if (engine::UiButton* close = closePlayLevelPanelButton.get())
    close->onClick.AddListener([this] { HideRecordOffer(); });
  if (engine::UiButton* watch = watchRecordButton.get()) watch->onClick.AddListener([this] { WatchRecord(); });
  // Keeps the watch button out of sight until OfferRecord has a record to offer.
  HideRecordOffer();
}

void LevelButtonClickedMenu::ShowUnlockPanel(int price, std::function<void()> DoOnSuccessfullUnlock) {
  if (engine::UiText* text = costText.get()) text->text = std::to_string(price);
  Show(unlockLevelPanel);
  engine::UiButton* button = unlockButton.get();
  if (!button) return;
  // Drops the listener of the level opened before; otherwise one press would run that level's
  // unlock as well as this one's.
  button->onClick.RemoveAllListeners();
  // The coins are compared at the opening, and an exact match is enough: at a price of 2500, a
  // player with 2500 coins can press and one with 2499 cannot.
  button->interactable = Data::SavegameHandler::GetCoins() >= price;
  engine::Ref<engine::GameObject> panel = unlockLevelPanel;
  button->onClick.AddListener([unlock = std::move(DoOnSuccessfullUnlock), panel] {
    if (unlock) unlock();
    Hide(panel);
  });
}

void LevelButtonClickedMenu::ShowUnlockPanelForConditions(const std::string& info) {
  if (engine::UiText* text = unlockInfoText.get()) text->text = info;
  Show(unlockConditionalPanel);
}

void LevelButtonClickedMenu::ShowPlayLevelPanel(int level, std::function<void()> DoOnPlayCLicked,
                                                const std::string& infotextDescription) {
  if (engine::UiText* text = infoText.get()) text->text = infotextDescription;
  if (engine::UiButton* button = playButton.get()) {
    // As with the unlock button, the previous level's callback has to go, or a press would start
    // both.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([play = std::move(DoOnPlayCLicked)] {
      if (play) play();
    });
  }
  Show(playLevelPanel);
  // Must come before StartRoutine: HideRecordOffer stops all routines of this component, so in the
  // reverse order it would cancel the request just made. It also clears the offer of the level
  // shown before.
  HideRecordOffer();
  // Set before the request because OfferRecord and PlayRecord take the level from here.
  shownLevel_ = level;
  // No error callback is passed: without a successful answer the watch button just stays hidden
  // and the level can still be played.
  StartRoutine(API::Records::GetRecordReplay(
      level, [this](const std::vector<std::uint8_t>& response) { OfferRecord(response); }, nullptr));
}

// Routines stop first, so that no pending download is left to reach PlayRecord, which dereferences
// offeredRecord_, after the reset below.
void LevelButtonClickedMenu::HideRecordOffer() {
  StopAllRoutines();
  offeredRecord_.reset();
  if (engine::UiButton* button = watchRecordButton.get()) button->gameObject().SetActive(false);
  if (engine::UiText* text = watchRecordInfoText.get()) text->text.clear();
}

// The button appears only after three checks: the body is not empty, it parses, and it names a
// replay with a positive id. When parsing throws, the assignment never happens and offeredRecord_
// stays empty.
void LevelButtonClickedMenu::OfferRecord(const std::vector<std::uint8_t>& response) {
  const std::string body = API::BaseApiCaller::GetJsonStringFromByteArray(response);
  if (body.empty()) return;  // the record has no replay to watch
  try {
    offeredRecord_ = engine::FromJson<API::Records::RecordReplayAnswer>(body);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("The record replay answer of level " + std::to_string(shownLevel_) + " is not readable: " +
                       e.what());
    return;
  }
  if (offeredRecord_->replayid <= 0) {
    engine::Log::Error("The record replay answer of level " + std::to_string(shownLevel_) + " names no replay: " + body);
    // A parsed answer with, say, replayid 0 is already stored at this point, so it is taken out
    // again; WatchRecord treats a filled offeredRecord_ as something to download.
    offeredRecord_.reset();
    return;
  }
  if (engine::UiButton* button = watchRecordButton.get()) {
    // WatchRecord switches the button off when a download begins, so a new offer has to switch it
    // on again.
    button->interactable = true;
    button->gameObject().SetActive(true);
  }
}

void LevelButtonClickedMenu::WatchRecord() {
  engine::UiButton* button = watchRecordButton.get();
  // A button that is not interactable means a download is already running, so a second call does
  // nothing. Without a button set, only the offer is checked.
  if (!offeredRecord_ || (button && !button->interactable)) return;
  if (button) button->interactable = false;
  if (engine::UiText* text = watchRecordInfoText.get())
    text->text = Localization::Manager::GetLocalizedValue(watchLoadingKey);
  StartRoutine(API::Records::GetReplay(
      offeredRecord_->replayid, [this](const std::vector<std::uint8_t>& response) { PlayRecord(response); },
      [this](API::TavrelApiError error) {
        ShowWatchProblem(error == API::TavrelApiError::NETWORKERROR ? watchOfflineKey : watchMissingKey);
      }));
}

// Holder and score come from the earlier offer, while the replay itself comes from this response.
// A missing RecordWatch is thrown as a ReplayError too, so it ends in the same log entry and
// message as unreadable data.
void LevelButtonClickedMenu::PlayRecord(const std::vector<std::uint8_t>& response) {
  Watch::RecordWatch* watch = Watch::RecordWatch::Current();
  try {
    Watch::WatchedRecord record = Watch::ReadWatchedRecord(std::string(response.begin(), response.end()), shownLevel_);
    record.holder = offeredRecord_->name;
    record.score = offeredRecord_->score;
    if (!watch) throw engine::ReplayError("this game cannot play records");
    // The callback copies the level number and holds no pointer to this menu, so it does not
    // depend on the menu still existing when the playback ends.
    watch->Watch(std::move(record), [level = shownLevel_] { LevelSelectMenu::OpenLevelPage(level); });
  } catch (const engine::ReplayError& error) {
    engine::Log::Error("The record of level " + std::to_string(shownLevel_) + " cannot be played: " + error.what());
    ShowWatchProblem(watchDamagedKey);
  }
}

// Makes the button pressable again, so the player can retry with the same offer, which is still
// held.
void LevelButtonClickedMenu::ShowWatchProblem(const char* key) {
  if (engine::UiText* text = watchRecordInfoText.get()) text->text = Localization::Manager::GetLocalizedValue(key);
  if (engine::UiButton* button = watchRecordButton.get()) button->interactable = true;
}

}  // namespace TavrelGames::Aerowisp::UI
