#pragma once
// Answer of "besthighscore": the level's best user and score.

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::Highscore {

struct CurrentHighscoreAnswer {
  std::string name;
  std::int32_t highscore = 0;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("name", &CurrentHighscoreAnswer::name),
                      engine::JsonField("highscore", &CurrentHighscoreAnswer::highscore)};
  }
};

}  // namespace TavrelGames::API::Highscore
