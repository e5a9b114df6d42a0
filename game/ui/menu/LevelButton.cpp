/*
 * Runs one level tile: whether its level is open, how it looks and what a press does. OnActivate
 * takes the lock state from the savegame, and OnFrame tests the conditions of a locked tile until
 * they hold. Unlock records the change and marks the unlock moment as due; OnFrame starts it once
 * nothing lies over the tile. For a registered user an unlocked tile asks the server for record
 * and rank. Those answers arrive later and reach the tile through a Ref, as it may be gone by
 * then.
 */
#include "game/ui/menu/LevelButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/TextCut.h"
#include "engine/time/Time.h"
#include "engine/ui/UiModule.h"
#include "game/api/BaseApiCaller.h"
#include "game/api/CurrentHighscoreAnswer.h"
#include "game/api/GetCurrentPositionAnswer.h"
#include "game/api/HighscoreApiCaller.h"
#include "game/localization/Manager.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

namespace TavrelGames::Aerowisp::UI {

using API::TavrelApiError;
using API::Highscore::HighscoreApiCaller;
using Data::SavegameHandler;

namespace {

// ModeName and ModeDescription return references, so their fallback needs an object that outlives
// the call.
const std::string kEmpty;

// The rank line's prefix before the rank is known; the literal ends with three blanks.
std::string RankText(const std::string& rank, int64_t best) { return rank + ":   " + std::to_string(best); }

// Names are registered with at most 24 characters; a longer one from the server is
// cut there, and the ellipsis says so.
constexpr std::size_t kLongestShownName = 24;

std::string ShownName(const std::string& name) {
  // Equal sizes mean nothing was cut: a name of exactly 24 characters stays whole, one of 30 shows
  // its first 24 and the ellipsis.
  const std::string_view shown = engine::FirstCharacters(name, kLongestShownName);
  return shown.size() == name.size() ? name : std::string(shown) + "\u2026";
}

}  // namespace

void LevelButton::Reflect(engine::TypeBuilder& t) {
  // Data refers to fields and operations by these strings, so odd spellings such as
  // "levelDifficullty" are part of the format.
  t.Field("mode", &LevelButton::mode)
      .Field("isUnlocked", &LevelButton::isUnlocked)
      .Field("levelToLoad", &LevelButton::levelToLoad)
      .Field("unlockedImage", &LevelButton::unlockedImage)
      .Field("lockedImage", &LevelButton::lockedImage)
      .Field("unlockViaCoin", &LevelButton::unlockViaCoin)
      .Field("cost", &LevelButton::cost)
      .Field("unlockViaCharacterLevel", &LevelButton::unlockViaCharacterLevel)
      .Field("characterLevelToUnlock", &LevelButton::characterLevelToUnlock)
      .Field("unlockViaKilledEnemies", &LevelButton::unlockViaKilledEnemies)
      .Field("killedEnemiesAmountToUnlock", &LevelButton::killedEnemiesAmountToUnlock)
      .Field("unlockViaScore", &LevelButton::unlockViaScore)
      .Field("scoreToUnlock", &LevelButton::scoreToUnlock)
      .Field("levelDifficullty", &LevelButton::levelDifficullty)
      .Field("myButton", &LevelButton::myButton)
      .Field("myImage", &LevelButton::myImage)
      .Field("worldRecordText", &LevelButton::worldRecordText)
      .Field("highscoreText", &LevelButton::highscoreText)
      .Field("coinImage", &LevelButton::coinImage)
      .Field("coinText", &LevelButton::coinText)
      .Field("headerText", &LevelButton::headerText)
      .Field("levelButtonClickedMenu", &LevelButton::levelButtonClickedMenu)
      .Field("worldHighscore", &LevelButton::worldHighscore)
      .Field("unlockMoment", &LevelButton::unlockMoment)
      .Field("unlockClip", &LevelButton::unlockClip)
      .Field("unlockMomentSeconds", &LevelButton::unlockMomentSeconds)
      .Operation("OnClick", &LevelButton::OnClick)
      .Operation("Unlock", &LevelButton::Unlock)
      .Operation("LoadLevel", &LevelButton::LoadLevel);
}

// A scene is named by its level number, so level 12 needs a scene "12". LoadLevel builds the name
// the same way; the two must stay in step.
bool LevelButton::SceneIsListed() const {
  return engine::ProjectSettings::Current().SceneIndex(std::to_string(levelToLoad)).has_value();
}

void LevelButton::OnCreate() {
  if (engine::UiButton* button = myButton.get()) button->onClick.AddListener([this] { OnClick(); });
  // Hands the scene's starting lock state to the savegame, which OnActivate then asks for the
  // state that counts.
  SavegameHandler::AddLevelToUnlockedList(levelToLoad, isUnlocked);
  if (engine::UiText* text = worldRecordText.get()) text->text = "-";
  // Stands until the server answers, and for good when the user is not registered. A best of 1200
  // reads "#-:   1200".
  if (engine::UiText* text = highscoreText.get()) text->text = RankText("#-", SavegameHandler::GetHighscore(levelToLoad));
  using Localization::Manager;
  // The texts are looked up once and kept in members; later clicks and info texts use these
  // copies.
  levelModeArenaText = Manager::GetLocalizedValue(levelModeArenaTextKey);
  levelModeNormalText = Manager::GetLocalizedValue(levelModeNormalTextKey);
  levelModeIntervallText = Manager::GetLocalizedValue(levelModeIntervallTextKey);
  levelModeEscapeText = Manager::GetLocalizedValue(levelModeEscapeTextKey);
  levelModeArenaDescriptionText = Manager::GetLocalizedValue(levelModeArenaTextDescriptionKey);
  levelModeNormalDescriptionText = Manager::GetLocalizedValue(levelModeNormalTextDescriptionKey);
  levelModeIntervallDescriptionText = Manager::GetLocalizedValue(levelModeIntervallTextDescriptionKey);
  levelModeEscapeDescriptionText = Manager::GetLocalizedValue(levelModeEscapeTextDescriptionKey);
  unlockViaKilledEnemiesText = Manager::GetLocalizedValue(unlockViaKilledEnemiesKey);
  unlockViaScoreText = Manager::GetLocalizedValue(unlockViaScoreKey);
  unlockViaCharLevelText = Manager::GetLocalizedValue(unlockViaCharLevelKey);
  if (engine::UiText* text = headerText.get()) text->text = ModeName();
  unlockSound.clip = unlockClip.asset;
  if (engine::GameObject* moment = unlockMoment.get()) moment->SetActive(false);
}

void LevelButton::OnActivate() {
  // Until its level exists, a button has nothing to offer.
  if (!SceneIsListed()) {
    gameObject().SetActive(false);
    return;
  }
  // Overrides the value from the scene data.
  isUnlocked = SavegameHandler::GetLevelUnlocked(levelToLoad);
  // May set isUnlocked through Unlock, so the look must be chosen after this call.
  if (!isUnlocked && HasConditions()) CheckUnlockConditions();
  if (isUnlocked)
    ShowUnlockedButton();
  else
    ShowLockedButton();
}

void LevelButton::OnDeactivate() { EndUnlockMoment(); }

void LevelButton::OnFrame() {
  // Tested every frame because level, kills or score may change while the tile is on screen.
  if (!isUnlocked && HasConditions()) CheckUnlockConditions();
  if (unlockMomentDue_ && !Covered()) {
    // Cleared before the routine starts, so that one unlock plays one moment.
    unlockMomentDue_ = false;
    StartRoutine(PlayUnlockMoment());
  }
}

// Covered when something else takes a pointer at the tile's centre (an open panel).
bool LevelButton::Covered() const {
  const engine::UiModule* ui = engine::UiModule::Current();
  const engine::UiButton* button = myButton.get();
  // Counts as uncovered, otherwise a due moment would wait forever.
  if (!ui || !button) return false;
  const engine::CanvasRect tile = button->Rect();
  const engine::UiRect* hit = ui->HitTest({tile.x + tile.w / 2, tile.y + tile.h / 2});
  // The hit may be a child of the button, such as a label on it, so the parents are searched too.
  // Reaching the button means the tile itself takes the pointer.
  for (const engine::GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
    if (o == &button->gameObject()) return false;
  // No hit at all means nothing lies there, so the tile is free.
  return hit != nullptr;
}

engine::Routine LevelButton::PlayUnlockMoment() {
  if (engine::GameObject* moment = unlockMoment.get()) moment->SetActive(true);
  if (unlockSound.clip) unlockSound.Play();
  engine::UiButton* tile = myButton.get();
  // Remembered before the first change, so that EndUnlockMoment can put the size back even if the
  // routine does not finish.
  if (tile) tileSize_ = tile->sizeDelta;
  constexpr float lightUpSeconds = 0.6f;
  // Advances by frame time, so the length does not depend on the frame rate. A duration of zero
  // skips the loop and goes straight to the clean-up.
  for (float t = 0; t < unlockMomentSeconds; t += engine::Time::DeltaTime()) {
    // The tile lights up from dark and swells once (within the gap to its neighbours).
    const float swell = t < 0.5f ? 0.04f * std::sin(t / 0.5f * 3.14159265f) : 0.0f;
    // Scales from the remembered size, not the current one, so the swell does not add up over
    // frames. It peaks at 104 percent at 0.25 s and is gone from 0.5 s on.
    if (tile) tile->sizeDelta = tileSize_ * (1 + swell);
    // Brightness starts at 0.3, is 0.65 after 0.3 s and stays at 1 from 0.6 s on.
    const float light = 0.3f + 0.7f * std::min(1.0f, t / lightUpSeconds);
    if (engine::UiImage* image = myImage.get()) image->color = engine::Color{light, light, light, 1};
    co_await engine::NextFrame();
  }
  EndUnlockMoment();
}

// Also when the tile is hidden halfway (a page turned), so it comes back as it was.
void LevelButton::EndUnlockMoment() {
  if (engine::GameObject* moment = unlockMoment.get()) moment->SetActive(false);
  // The width test keeps a size that was never recorded from being applied; this also runs for
  // tiles that had no moment.
  if (engine::UiButton* tile = myButton.get(); tile && tileSize_.x > 0) tile->sizeDelta = tileSize_;
  // Only for an unlocked tile, so a locked one keeps the colour it has.
  if (engine::UiImage* image = myImage.get(); image && isUnlocked) image->color = engine::Color{1, 1, 1, 1};
}

// All switched-on conditions must hold, and reaching the limit is enough: level 5 satisfies a
// limit of 5. With none switched on it would unlock at once, so callers test HasConditions()
// first.
void LevelButton::CheckUnlockConditions() {
  if (unlockViaCharacterLevel && SavegameHandler::GetCurrentPlayerLevel() < characterLevelToUnlock) return;
  if (unlockViaKilledEnemies && SavegameHandler::GetKilledEnemiesAmount() < killedEnemiesAmountToUnlock) return;
  if (unlockViaScore && SavegameHandler::GetTotalScore() < scoreToUnlock) return;
  Unlock();
}

// Lists only what is still missing, with the same comparisons as CheckUnlockConditions; change
// both together. With 120 of 500 enemies killed, the line ends in "120 / 500".
std::string LevelButton::GenerateConditionalInfoText() const {
  std::string info;
  if (unlockViaCharacterLevel && SavegameHandler::GetCurrentPlayerLevel() < characterLevelToUnlock)
    info += unlockViaCharLevelText + std::to_string(characterLevelToUnlock) + "\n";
  if (const int64_t killed = SavegameHandler::GetKilledEnemiesAmount();
      unlockViaKilledEnemies && killed < killedEnemiesAmountToUnlock)
    info += unlockViaKilledEnemiesText + std::to_string(killed) + " / " + std::to_string(killedEnemiesAmountToUnlock) + "\n";
  if (const int64_t score = SavegameHandler::GetTotalScore(); unlockViaScore && score < scoreToUnlock)
    info += unlockViaScoreText + std::to_string(score) + " / " + std::to_string(scoreToUnlock);
  return info;
}

void LevelButton::ShowLockedButton() {
  // Changes the field and not just the text, so a later Unlock of this tile asks for no coins.
  if (HasConditions()) cost = 0;
  if (engine::UiText* text = coinText.get()) text->text = std::to_string(cost);
  if (engine::UiImage* image = myImage.get()) image->sprite = lockedImage;
}

void LevelButton::ShowUnlockedButton() {
  if (SavegameHandler::IsUserRegistered()) {
    // With nothing left to upload, the server's rank is already up to date and can be asked for at
    // once.
    if (SavegameHandler::IsHighscoreUploaded(levelToLoad) || !SavegameHandler::HighscoreIsAvailable(levelToLoad)) {
      RequestOnlineTexts();
    } else if (auto best = SavegameHandler::GetHighscoreObject(levelToLoad)) {
      // The local best goes up first, so that the rank asked for next counts it.
      engine::Ref<LevelButton> self(this);
      // Copied because the success callback may run when the button no longer exists.
      const int32_t level = levelToLoad;
      // On failure the best stays unmarked, so the next time the tile is shown unlocked it is sent
      // again. The online texts are not requested in that case.
      HighscoreApiCaller::SetHighScore(
          *best,
          [self, level](const std::vector<std::uint8_t>&) {
            // Done before the button is looked at: the upload counts even if the tile is gone, and
            // saving the mark avoids sending the same best again.
            SavegameHandler::SetHighscoreUploaded(level, true);
            SavegameHandler::SaveSavegame();
            if (LevelButton* button = self.get()) button->RequestOnlineTexts();
          },
          [](TavrelApiError) {});
    }
  }
  if (engine::GameObject* icon = coinImage.get()) icon->SetActive(false);
  if (engine::UiText* text = coinText.get()) text->gameObject().SetActive(false);
  if (engine::UiImage* image = myImage.get()) {
    image->sprite = unlockedImage;
    // Undoes any darkening from the unlock moment.
    image->color = engine::Color{1, 1, 1, 1};
  }
  if (engine::UiButton* button = myButton.get()) button->interactable = true;
}

// The two requests are independent; their answers may come in either order, as each writes its own
// label.
void LevelButton::RequestOnlineTexts() {
  GetWorldRecordFromServer();
  GetCurrentPositionFromServer();
}

void LevelButton::GetWorldRecordFromServer() {
  engine::Ref<LevelButton> self(this);
  HighscoreApiCaller::GetBestHighscore(
      levelToLoad,
      [self](const std::vector<std::uint8_t>& response) {
        if (LevelButton* button = self.get()) button->ShowWorldRecord(response);
      },
      [self](TavrelApiError) {
        // Falls back to the last record text, or to the value from the scene data if no record has
        // arrived yet.
        if (LevelButton* button = self.get())
          if (engine::UiText* text = button->worldRecordText.get()) text->text = button->worldHighscore;
      });
}

void LevelButton::ShowWorldRecord(const std::vector<std::uint8_t>& response) {
  engine::UiText* text = worldRecordText.get();
  const std::string body = API::BaseApiCaller::GetJsonStringFromByteArray(response);
  try {
    // An empty answer names no record holder: the last text stays.
    if (!body.empty()) {
      const auto answer = engine::FromJson<API::Highscore::CurrentHighscoreAnswer>(body);
      // Reached only when the answer could be read, so a broken one leaves the last good record in
      // place for later fallbacks. A name Ann with 5000 gives "Ann: 5000".
      worldHighscore = ShownName(answer.name) + ": " + std::to_string(answer.highscore);
    }
    if (text) text->text = worldHighscore;
  } catch (const engine::JsonError& e) {
    if (text) text->text = "Server error";
    engine::Log::Error(std::string("The record answer of level ") + std::to_string(levelToLoad) +
                       " is not readable: " + e.what());
  }
}

void LevelButton::GetCurrentPositionFromServer() {
  engine::Ref<LevelButton> self(this);
  HighscoreApiCaller::GetCurrentPosition(
      SavegameHandler::GetUserId(), levelToLoad,
      [self](const std::vector<std::uint8_t>& response) {
        if (LevelButton* button = self.get()) button->ShowPosition(response);
      },
      [self](TavrelApiError error) {
        if (LevelButton* button = self.get()) button->ShowPositionError(error);
      });
}

void LevelButton::ShowPosition(const std::vector<std::uint8_t>& response) {
  const std::string body = API::BaseApiCaller::GetJsonStringFromByteArray(response);
  engine::Log::Info("Answer on pos request: " + body);
  // The score shown is the local best; the server supplies only the rank. Rank 12 with a best of
  // 3400 reads "# 12 :   3400".
  const int64_t best = SavegameHandler::GetHighscore(levelToLoad);
  std::string shown;
  try {
    const auto answer = engine::FromJson<API::Highscore::GetCurrentPositionAnswer>(body);
    shown = "# " + std::to_string(answer.posi) + " :   " + std::to_string(best);
  } catch (const engine::JsonError& e) {
    // "#?" marks an answer that could not be read, while "#-" stands for no answer.
    shown = RankText("#?", best);
    engine::Log::Error(std::string("The rank answer of level ") + std::to_string(levelToLoad) +
                       " is not readable: " + e.what());
  }
  if (engine::UiText* text = highscoreText.get()) text->text = shown;
}

// Every kind of error gives the same text, so the error itself is not looked at.
void LevelButton::ShowPositionError(TavrelApiError) {
  if (engine::UiText* text = highscoreText.get()) text->text = RankText("#-", SavegameHandler::GetHighscore(levelToLoad));
}

const std::string& LevelButton::ModeName() const {
  switch (mode) {
    case LevelMode::Arena: return levelModeArenaText;
    case LevelMode::Intervall: return levelModeIntervallText;
    case LevelMode::Normal: return levelModeNormalText;
    case LevelMode::Escape: return levelModeEscapeText;
  }
  // Reached when mode holds none of the four values; the header is then blank.
  return kEmpty;
}

const std::string& LevelButton::ModeDescription() const {
  switch (mode) {
    case LevelMode::Arena: return levelModeArenaDescriptionText;
    case LevelMode::Intervall: return levelModeIntervallDescriptionText;
    case LevelMode::Normal: return levelModeNormalDescriptionText;
    case LevelMode::Escape: return levelModeEscapeDescriptionText;
  }
  return kEmpty;
}

void LevelButton::OnClick() {
  LevelButtonClickedMenu* menu = levelButtonClickedMenu.get();
  engine::Ref<LevelButton> self(this);
  if (isUnlocked) {
    const std::string description = ModeDescription();
    // Set when the tile is pressed, before the play panel opens, so the mode is in place whenever
    // LoadLevel runs.
    Data::GameHandler::SetLevelMode(mode);
    if (menu)
      menu->ShowPlayLevelPanel(levelToLoad, [self] {
        if (LevelButton* button = self.get()) button->LoadLevel();
      }, description);
  } else if (HasConditions()) {
    CheckUnlockConditions();
    // A press that meets the conditions only unlocks; the play panel comes with the next press.
    if (isUnlocked) return;
    if (menu) menu->ShowUnlockPanelForConditions(GenerateConditionalInfoText());
  } else if (menu) {
    // Nothing is bought here. Unlock runs when the panel calls back, and only if the tile still
    // exists.
    menu->ShowUnlockPanel(cost, [self] {
      if (LevelButton* button = self.get()) button->Unlock();
    });
  }
}

void LevelButton::Unlock() {
  isUnlocked = true;
  if (unlockViaCoin) {
    // The display counts down only what really left the balance.
    if (SavegameHandler::RemoveCoins(cost)) CurrencyDisplay::AddAmountOverTime(-cost);
  }
  engine::Analytics::CustomEvent("Level unlocked", {{"Level_Id", std::to_string(levelToLoad)}});
  SavegameHandler::AddLevelToUnlockedList(levelToLoad, true);
  // Comes after the coins and the unlocked list, so that one save holds both changes.
  SavegameHandler::SaveSavegame();
  ShowUnlockedButton();
  // Only marked here, because the panel that led to the unlock may still cover the tile; OnFrame
  // waits until it is gone.
  unlockMomentDue_ = true;
}

void LevelButton::LoadLevel() {
  // Goes up first, since the scene loads in the background and the menu would otherwise stay in
  // view. Level and difficulty are then set before the load starts, ready for the new scene.
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  *Data::GameHandler::selectedLevel = levelToLoad;
  *Data::GameHandler::selectedLevelDifficulty = levelDifficullty;
  engine::Analytics::LevelStart(std::to_string(levelToLoad));
  engine::SceneManager::Current().LoadSceneInBackground(std::to_string(levelToLoad));
}

}  // namespace TavrelGames::Aerowisp::UI
