/*
 * Turns highscore reports and queries into requests and runs each as a routine of the singleton,
 * so a request ends with that instance. The two queries build their address and share Get, while
 * SetHighScore posts JSON itself. Answers and errors reach the caller's callbacks unparsed.
 */
#include "game/api/HighscoreApiCaller.h"

#include "engine/core/Log.h"

namespace TavrelGames::API::Highscore {

void HighscoreApiCaller::SetHighScore(const HighScore& score, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  HighscoreApiCaller* self = Instance();
  // Without an instance nothing is sent and neither callback runs.
  if (!self) return;
  auto request = BaseApiCaller::JsonRequest(score, BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), SETHIGHSCOREAPIENDPOINT));
  self->StartRoutine(BaseApiCaller::SendRequest(std::move(request), "Error Uploading data on Highscore.",
                                                std::move(doOnSuccess), std::move(doOnError)));
}

void HighscoreApiCaller::GetBestHighscore(std::int32_t lvlId, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  Get(BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), BESTHIGHSCOREAPIENDPOINT) +
          BESTHIGHSCOREVALUEIDENTIFIER + std::to_string(lvlId),
      std::move(doOnSuccess), std::move(doOnError));
}

void HighscoreApiCaller::GetCurrentPosition(std::int32_t id, std::int32_t lvlId, DoOnSuccess doOnSuccess,
                                            DoOnError doOnError) {
  // User 42 on level 7 gives "getcurrentposition?levelid=7&id=42": the level comes first here,
  // though the user id is the first parameter. Integers need no percent-encoding.
  Get(BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), CURRENTPOSITIONAPIENDPOINT) +
          CURRENTPOSITIONNLVLIDIDENTIFIER + std::to_string(lvlId) + CURRENTPOSITIONIDIDENTIFIER + std::to_string(id),
      std::move(doOnSuccess), std::move(doOnError));
}

void HighscoreApiCaller::Get(std::string url, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  HighscoreApiCaller* self = Instance();
  if (!self) return;
  // Logged before the next statement moves the address into the request.
  engine::Log::Info("GetRequest: " + url);
  self->StartRoutine(BaseApiCaller::SendRequest(engine::HttpRequest{.url = std::move(url)},
                                                "Error on Webrequest in HighscoreRequests", std::move(doOnSuccess),
                                                std::move(doOnError)));
}

}  // namespace TavrelGames::API::Highscore
