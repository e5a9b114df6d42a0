#pragma once
// Client of the record replays: which replay plays a level's record, and the
// replay's file. The owner runs each request as a timed sequence of its own
// (StartRoutine), so closing the owner cancels it.

#include <cstdint>

#include "engine/flow/Routine.h"
#include "game/api/BaseApiCaller.h"

namespace TavrelGames::API::Records {

// GET "recordreplay?levelid=" + levelId; the body is a RecordReplayAnswer or empty.
engine::Routine GetRecordReplay(std::int32_t levelId, DoOnSuccess doOnSuccess, DoOnError doOnError);
// GET "replay?id=" + replayId; the body is the packed replay.
engine::Routine GetReplay(std::int64_t replayId, DoOnSuccess doOnSuccess, DoOnError doOnError);

}  // namespace TavrelGames::API::Records
