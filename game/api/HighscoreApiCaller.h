#pragma once
// Client of the online highscore list: report a score, ask for a level's best
// score, ask for a user's rank. Hands the raw answer body to the caller.

#include <cstdint>

#include "game/api/BaseApiCaller.h"
#include "game/core/HighScore.h"
#include "game/core/Singleton.h"

namespace TavrelGames::API::Highscore {

class HighscoreApiCaller : public Utilities::Singleton<HighscoreApiCaller> {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.Highscore.HighscoreApiCaller";

  // POST the score's JSON to "sethighscore"; logs "Error Uploading data on Highscore." on failure.
  static void SetHighScore(const HighScore& score, DoOnSuccess doOnSuccess, DoOnError doOnError);
  // GET "besthighscore?levelid=" + lvlId.
  static void GetBestHighscore(std::int32_t lvlId, DoOnSuccess doOnSuccess, DoOnError doOnError);
  // GET "getcurrentposition?levelid=" + lvlId + "&id=" + id.
  static void GetCurrentPosition(std::int32_t id, std::int32_t lvlId, DoOnSuccess doOnSuccess, DoOnError doOnError);

  // Creates the instance early; does nothing else.
  void Init() {}

 private:
  static constexpr const char* CURRENTPOSITIONAPIENDPOINT = "getcurrentposition";
  static constexpr const char* CURRENTPOSITIONNLVLIDIDENTIFIER = "?levelid=";
  static constexpr const char* CURRENTPOSITIONIDIDENTIFIER = "&id=";
  static constexpr const char* BESTHIGHSCOREAPIENDPOINT = "besthighscore";
  static constexpr const char* BESTHIGHSCOREVALUEIDENTIFIER = "?levelid=";
  static constexpr const char* SETHIGHSCOREAPIENDPOINT = "sethighscore";

  static void Get(std::string url, DoOnSuccess doOnSuccess, DoOnError doOnError);
};

}  // namespace TavrelGames::API::Highscore
