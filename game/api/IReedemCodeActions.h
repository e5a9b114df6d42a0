#pragma once
// What a screen does at each step of the transfer-code panel (ReedemCodeUI).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/api/TavrelApiError.h"

namespace TavrelGames::API::RedeemCode {

class IReedemCodeActions {
 public:
  virtual ~IReedemCodeActions() = default;

  // A code is being sent.
  virtual void DoOnSubmitCode(const std::string& codeEntered) = 0;
  // The server accepted the code; `response` is the body of its answer.
  virtual void DoOnVaildCodeEntered(const std::vector<std::uint8_t>& response) = 0;
  virtual void DoOnCheckFail(TavrelApiError error) = 0;

  // Handlers are scene components: the panel holds them by a safe handle and
  // skips them once they are gone. A component answers Component::lifeToken().
  virtual engine::LifeToken* lifeToken() const = 0;
};

}  // namespace TavrelGames::API::RedeemCode
