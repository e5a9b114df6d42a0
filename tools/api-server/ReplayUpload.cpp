/*
 * Checks an upload request from the cheapest part to the body and stops at the first fault, so a
 * refusal names one reason. Nothing here touches the store or knows whether the user exists.
 */
#include "tools/api-server/ReplayUpload.h"

#include <optional>

#include "engine/replay/ReplayArchive.h"

namespace apiserver {

namespace {


bool IsKey(const std::string& key) {
  // Capitals are refused as well: ReplayKeyHash hashes the characters themselves, so the same key
  // in capitals would give another hash.
  if (key.size() < 32 || key.size() > 128) return false;
  for (const char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The packed form's start; the rest is the verifier's to judge.
bool LooksLikeRecordFile(const std::string& body) {
  const auto length = engine::PackedReplayLength(body);
  return length && *length > 0 && *length <= engine::kMaximumReplayBytes;
}

}  // namespace

std::variant<ReplayUpload, UploadRefusal> ReadReplayUpload(const HttpRequest& request) {
  const auto user = request.NumberParam<std::int32_t>("userid");
  const auto level = request.NumberParam<std::int32_t>("levelid");
  const auto score = request.NumberParam<std::int64_t>("score");
  // An absent or malformed number arrives as an empty optional, so these tests must come before
  // the dereferences below.
  if (!user || !level || !score || *score < 0)
    return UploadRefusal{"userid, levelid and score must be whole numbers"};
  std::string key = request.Header("X-Aerowisp-Key");
  if (!IsKey(key)) return UploadRefusal{"X-Aerowisp-Key must be 32 to 128 lowercase hex digits"};
  if (request.Header("Content-Type") != "application/octet-stream")
    return UploadRefusal{"expected content type application/octet-stream"};
  if (!LooksLikeRecordFile(request.body)) return UploadRefusal{"not a record file"};
  return ReplayUpload{*user, *level, *score, std::move(key)};
}

}  // namespace apiserver
