#pragma once
// Answer of "recordreplay": the level's record holder, the score and the replay
// that plays it. An empty answer means the record has no verified replay.

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::Records {

struct RecordReplayAnswer {
  std::string name;
  std::int64_t score = 0;
  std::int64_t replayid = 0;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("name", &RecordReplayAnswer::name),
                      engine::JsonField("score", &RecordReplayAnswer::score),
                      engine::JsonField("replayid", &RecordReplayAnswer::replayid)};
  }
};

}  // namespace TavrelGames::API::Records
