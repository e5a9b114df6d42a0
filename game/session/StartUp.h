#pragma once
// Controls the start scene: shows the loading overlay under the logo, creates the
// long-lived services, waits until the language table is ready and the logo time
// has passed, then sends the player on: to the main menu when the savegame has a
// user id or the tutorial was already given, otherwise (after asking the server
// for an id and a default name, whatever its answer) to the tutorial. It is the
// action handler of the start scene's name and transfer-code panels; while one of
// them is open the start-up waits. A new player who opens the name panel gets
// their id at once, so that the name they choose can be sent as soon as it is free.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/api/IReedemCodeActions.h"
#include "game/api/IUsernameRegistrationActions.h"
#include "game/api/ReedemCodeUI.h"
#include "game/api/UsernameRegistrationUI.h"

namespace engine {
class TypeBuilder;
}

namespace TavrelGames::Aerowisp {

class StartUp : public engine::Component,
                public API::UsernameRegistration::IUsernameRegistrationActions,
                public API::RedeemCode::IReedemCodeActions {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.StartUp";
  static void Reflect(engine::TypeBuilder& t);

  float timeToDisplayLogo = 8;  // seconds, counted only while the language table is ready
  float tmpTimer = 0;           // seconds counted so far
  bool logoIsDisplayed = true;  // cleared when the decision is taken (once)
  std::string TutorialSceneName = "Tutorial";
  std::string mainMenuSceneName = "MainMenu";
  // Its usernameRegistration also serves the id request.
  engine::Ref<API::UsernameRegistration::UsernameRegistrationUI> usernameRegistrationUI;
  engine::Ref<API::RedeemCode::ReedemCodeUI> reedemCodeUI;

  // Name panel
  void DoOnNameInputfieldValueChanged(const std::string& changedValue) override;
  void DoOnNameCheckSuccess(const std::string& checkedName) override;
  void DoOnNameCheckFail(API::TavrelApiError error) override;
  void DoOnSubmitNameButtonClicked(const std::string& nameToSubmit) override;
  void DoOnAlreadyRegisteredButtonClicked() override {}
  void DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>& response) override;
  void DoOnUsernameUploadFail(API::TavrelApiError error) override;

  // Transfer-code panel
  void DoOnSubmitCode(const std::string& codeEntered) override;
  // Installs the savegame the answer carries; an answer that holds none changes nothing.
  void DoOnVaildCodeEntered(const std::vector<std::uint8_t>& response) override;
  void DoOnCheckFail(API::TavrelApiError error) override;

  // The id request's outcomes.
  void GetIdSuccess(const std::vector<std::uint8_t>& response);
  void GetIdError(API::TavrelApiError error);

  engine::LifeToken* lifeToken() const override { return Component::lifeToken(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void RequestIdFromServer();
  void LoadTutorial();
  // Every way out of the scene goes through here, so that a late answer (an id
  // arriving after a restored savegame sent the player on) cannot send them elsewhere.
  // The scene loads once no panel is open.
  void LeaveFor(const std::string& scene);
  bool APanelIsOpen() const;
  // Confirm is usable once the name in the field was found free and the player has an id.
  void OfferSubmitWhenReady();

  static constexpr const char* kUnreadableTransferText = "The savegame of this code could not be read";
  bool leaving = false;
  std::string sceneToLoad;  // where LeaveFor sends the player, until the load starts
  std::string availableName;  // the last name the server found free, until the field changes
};

}  // namespace TavrelGames::Aerowisp
