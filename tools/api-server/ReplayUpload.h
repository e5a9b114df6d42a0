#pragma once
// What an upload of a replay (POST /v2/uploadreplay?userid=N&levelid=N&score=N, the device's
// key in X-Aerowisp-Key, the record file as an application/octet-stream body) says, read
// from a request nobody vouches for.

#include <cstdint>
#include <string>
#include <variant>

#include "tools/api-server/HttpExchange.h"

namespace apiserver {

struct ReplayUpload {
  std::int64_t userId;
  std::int64_t levelId;
  std::int64_t score;
  std::string key;  // 32 to 128 lowercase hex digits
};

struct UploadRefusal {
  std::string reason;  // for a 400 answer
};

// The fields, or why the request is a bad one: ids and a score that are not whole numbers
// (ids of 32 bits, a score of 0 or more), a missing or malformed key, another content type, or a
// body that is not a record file ("AWRZ", then a length from 1 to the replay limit, then data).
std::variant<ReplayUpload, UploadRefusal> ReadReplayUpload(const HttpRequest& request);

}  // namespace apiserver
