/*
 * Formats a score record as one line of text, with its numbers in decimal.
 */
#include "game/core/HighScore.h"

namespace TavrelGames::API::Highscore {

std::string HighScore::ToString() const {
  return "ID: " + std::to_string(userid) + ", highscore: " + std::to_string(highscore) +
         ", levelid: " + std::to_string(levelid);
}

}  // namespace TavrelGames::API::Highscore
