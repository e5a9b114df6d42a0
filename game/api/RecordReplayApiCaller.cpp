/*
 * Builds the GET requests for record replays. Both public functions append an id to a path and go
 * through one local helper, which adds the base URL and the shared error text. The ids are
 * integers, so the query needs no percent-encoding: level 7 gives "recordreplay?levelid=7".
 */
#include "game/api/RecordReplayApiCaller.h"

#include <string>
#include <utility>

namespace TavrelGames::API::Records {
namespace {

engine::Routine Get(const std::string& pathAndQuery, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  return BaseApiCaller::SendRequest(
      engine::HttpRequest{.url = BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), pathAndQuery)},
      "Error on Webrequest in RecordReplayRequests", std::move(doOnSuccess), std::move(doOnError));
}

}  // namespace

engine::Routine GetRecordReplay(std::int32_t levelId, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  return Get("recordreplay?levelid=" + std::to_string(levelId), std::move(doOnSuccess), std::move(doOnError));
}

engine::Routine GetReplay(std::int64_t replayId, DoOnSuccess doOnSuccess, DoOnError doOnError) {
  return Get("replay?id=" + std::to_string(replayId), std::move(doOnSuccess), std::move(doOnError));
}

}  // namespace TavrelGames::API::Records
