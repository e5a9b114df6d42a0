#pragma once
// What a screen does at each step of the name panel (UsernameRegistrationUI).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/api/TavrelApiError.h"

namespace TavrelGames::API::UsernameRegistration {

class IUsernameRegistrationActions {
 public:
  virtual ~IUsernameRegistrationActions() = default;

  // The name was edited; a check starts.
  virtual void DoOnNameInputfieldValueChanged(const std::string& changedValue) = 0;
  // The name is available.
  virtual void DoOnNameCheckSuccess(const std::string& checkedName) = 0;
  // The name is taken or the check failed.
  virtual void DoOnNameCheckFail(TavrelApiError error) = 0;
  // The name is being sent.
  virtual void DoOnSubmitNameButtonClicked(const std::string& nameToSubmit) = 0;
  virtual void DoOnAlreadyRegisteredButtonClicked() = 0;
  // The server stored the name.
  virtual void DoOnUsernameUploadSuccess(const std::vector<std::uint8_t>& response) = 0;
  virtual void DoOnUsernameUploadFail(TavrelApiError error) = 0;

  // Handlers are scene components: the panel holds them by a safe handle and
  // skips them once they are gone. A component answers Component::lifeToken().
  virtual engine::LifeToken* lifeToken() const = 0;
};

}  // namespace TavrelGames::API::UsernameRegistration
