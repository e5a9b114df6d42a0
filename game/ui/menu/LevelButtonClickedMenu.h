#pragma once
// The three pop-ups a level button opens, shared by every button of the menu:
// buy the level for coins, read why it is still locked, or read the level
// mode's description and press play. The play panel (the level page) also asks
// the server whether the level's record can be watched, and offers it when it can.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/api/RecordReplayAnswer.h"
#include "game/api/TavrelApiError.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp::UI {

class LevelButtonClickedMenu : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.LevelButtonClickedMenu";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> unlockLevelPanel;
  engine::Ref<engine::UiButton> unlockButton;
  engine::Ref<engine::UiButton> closeUnlockPanelButton;
  engine::Ref<engine::UiText> costText;
  engine::Ref<engine::GameObject> playLevelPanel;
  engine::Ref<engine::UiButton> playButton;
  engine::Ref<engine::UiButton> closePlayLevelPanelButton;
  engine::Ref<engine::UiText> infoText;
  engine::Ref<engine::GameObject> unlockConditionalPanel;
  engine::Ref<engine::UiButton> closeUnlockConditionalPanelButton;
  engine::Ref<engine::UiText> unlockInfoText;
  engine::Ref<engine::UiButton> watchRecordButton;   // shown when the record can be watched
  engine::Ref<engine::UiText> watchRecordInfoText;   // loading, or why it failed

  static constexpr const char* watchLoadingKey = "levelWatchLoading";
  static constexpr const char* watchOfflineKey = "levelWatchOffline";
  static constexpr const char* watchMissingKey = "levelWatchMissing";
  static constexpr const char* watchDamagedKey = "levelWatchDamaged";

  // The unlock button is pressable only while the player can pay `price`.
  void ShowUnlockPanel(int price, std::function<void()> DoOnSuccessfullUnlock);
  void ShowUnlockPanelForConditions(const std::string& info);
  // The panel stays open while the level's scene loads; `level`'s record is asked for.
  void ShowPlayLevelPanel(int level, std::function<void()> DoOnPlayCLicked, const std::string& infotextDescription);
  // Downloads the offered record and plays it; the level page opens again afterwards.
  void WatchRecord();

 protected:
  void OnCreate() override;

 private:
  void OfferRecord(const std::vector<std::uint8_t>& response);
  void PlayRecord(const std::vector<std::uint8_t>& response);
  void ShowWatchProblem(const char* key);
  void HideRecordOffer();

  std::int32_t shownLevel_ = 0;
  std::optional<API::Records::RecordReplayAnswer> offeredRecord_;
};

}  // namespace TavrelGames::Aerowisp::UI
