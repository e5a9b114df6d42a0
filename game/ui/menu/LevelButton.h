#pragma once
// One level of the level selection: locked or unlocked look, the coin price or
// the unlock conditions (character level, killed enemies, total score), the local
// best score with the online rank and the online record holder. A click opens
// the matching pop-up: buy, why still locked, or play in the button's mode.
// A button whose level scene is not in the scene list hides itself.
// Conditions are checked while the button is shown, so a level opens as soon as
// they hold (an upgrade bought in the shop); an unlock plays a short moment (the
// tile lights up and swells, shows its "unlocked" sign, a chime) once nothing
// covers the tile.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/flow/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/api/TavrelApiError.h"
#include "game/core/LevelMode.h"
#include "game/ui/menu/LevelButtonClickedMenu.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::UI {

class LevelButton : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.LevelButton";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* levelModeArenaTextKey = "levelModeArena";
  static constexpr const char* levelModeNormalTextKey = "levelModeNormal";
  static constexpr const char* levelModeIntervallTextKey = "levelModeIntervall";
  static constexpr const char* levelModeEscapeTextKey = "levelModeEscape";
  static constexpr const char* levelModeArenaTextDescriptionKey = "levelModeArenaDescription";
  static constexpr const char* levelModeNormalTextDescriptionKey = "levelModeNormalDescription";
  static constexpr const char* levelModeIntervallTextDescriptionKey = "levelModeIntervallDescription";
  static constexpr const char* levelModeEscapeTextDescriptionKey = "levelModeEscapeDescription";
  static constexpr const char* unlockViaKilledEnemiesKey = "unlockLevelViaEnemyDescription";
  static constexpr const char* unlockViaScoreKey = "unlockLevelViaScoreDescription";
  static constexpr const char* unlockViaCharLevelKey = "unlockLevelViaCharLevelDescription";

  LevelMode mode = LevelMode::Arena;
  bool isUnlocked = false;  // a scene value of true opens the level from the start
  int32_t levelToLoad = 0;  // also the level scene's name in decimal
  engine::AssetRef<engine::Sprite> unlockedImage;
  engine::AssetRef<engine::Sprite> lockedImage;
  bool unlockViaCoin = true;
  int32_t cost = 2500;
  bool unlockViaCharacterLevel = false;
  int32_t characterLevelToUnlock = 1;
  bool unlockViaKilledEnemies = false;
  int32_t killedEnemiesAmountToUnlock = 10000;
  bool unlockViaScore = false;
  int32_t scoreToUnlock = 50000000;
  int32_t levelDifficullty = 1;
  engine::Ref<engine::UiButton> myButton;
  engine::Ref<engine::UiImage> myImage;
  engine::Ref<engine::UiText> worldRecordText;
  engine::Ref<engine::UiText> highscoreText;
  engine::Ref<engine::GameObject> coinImage;
  engine::Ref<engine::UiText> coinText;
  engine::Ref<engine::UiText> headerText;
  std::string levelModeArenaText, levelModeNormalText, levelModeIntervallText, levelModeEscapeText;
  std::string levelModeArenaDescriptionText, levelModeNormalDescriptionText, levelModeIntervallDescriptionText,
      levelModeEscapeDescriptionText;
  std::string unlockViaKilledEnemiesText, unlockViaScoreText, unlockViaCharLevelText;
  engine::Ref<LevelButtonClickedMenu> levelButtonClickedMenu;
  std::string worldHighscore = "-";  // the last record text shown
  engine::Ref<engine::GameObject> unlockMoment;  // shown during the unlock moment (optional)
  engine::AssetRef<engine::AudioClip> unlockClip;
  float unlockMomentSeconds = 1.6f;

  void OnClick();
  void Unlock();
  void LoadLevel();
  void CheckUnlockConditions();
  // The unmet conditions, one line each (the last without a line break).
  std::string GenerateConditionalInfoText() const;
  void GetWorldRecordFromServer();
  void GetCurrentPositionFromServer();
  bool unlockSoundPlaying() const { return unlockSound.isPlaying(); }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  bool HasConditions() const { return unlockViaScore || unlockViaKilledEnemies || unlockViaCharacterLevel; }
  bool SceneIsListed() const;
  void ShowLockedButton();
  void ShowUnlockedButton();
  void RequestOnlineTexts();
  void ShowWorldRecord(const std::vector<std::uint8_t>& response);
  void ShowPosition(const std::vector<std::uint8_t>& response);
  void ShowPositionError(API::TavrelApiError error);
  const std::string& ModeName() const;
  const std::string& ModeDescription() const;
  bool Covered() const;
  engine::Routine PlayUnlockMoment();
  void EndUnlockMoment();

  engine::SoundSource unlockSound;
  bool unlockMomentDue_ = false;
  engine::Vec2 tileSize_{};  // the tile's size before the moment
};

}  // namespace TavrelGames::Aerowisp::UI
