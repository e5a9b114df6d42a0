#pragma once
// Answer of "getcurrentposition": the user's rank in the level's list.

#include <cstdint>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::Highscore {

struct GetCurrentPositionAnswer {
  std::int32_t posi = 0;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("posi", &GetCurrentPositionAnswer::posi)};
  }
};

}  // namespace TavrelGames::API::Highscore
