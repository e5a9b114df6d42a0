#pragma once
// Body of the transfer-code request: the code as typed.

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::RedeemCode {

struct Code {
  std::string code;

  static constexpr auto JsonFields() { return std::tuple{engine::JsonField("code", &Code::code)}; }
};

}  // namespace TavrelGames::API::RedeemCode
