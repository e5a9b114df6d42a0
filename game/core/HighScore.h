#pragma once
// One user's score on one level: the body of "sethighscore".

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::Highscore {

class HighScore {
 public:
  std::int32_t userid = 0;
  std::int64_t highscore = 0;
  std::int32_t levelid = 0;  // the level number

  HighScore() = default;
  HighScore(std::int32_t id, std::int64_t score, std::int32_t levelId)
      : userid(id), highscore(score), levelid(levelId) {}

  // "ID: 5, highscore: 1000, levelid: 2"
  std::string ToString() const;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("userid", &HighScore::userid),
                      engine::JsonField("highscore", &HighScore::highscore),
                      engine::JsonField("levelid", &HighScore::levelid)};
  }
};

}  // namespace TavrelGames::API::Highscore
