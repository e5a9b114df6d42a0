#pragma once
// Answer of "enterpromocode": coins granted; 0 or less when already used.

#include <cstdint>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::RedeemCode {

struct PromoCodeResponse {
  std::int32_t coins = 0;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("coins", &PromoCodeResponse::coins)};
  }
};

}  // namespace TavrelGames::API::RedeemCode
