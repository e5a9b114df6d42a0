/*
 * Keeps replay records on disk until the server has given a final answer, and sends them from
 * background routines. Upload writes the file and then starts Send; RetryPending walks the folder
 * and passes each candidate to SendFile, which checks it and starts the same Send. The file's path
 * identifies an upload throughout: inFlight_ holds the paths being sent, so one file never has two
 * transfers at once. Send clears that mark when its transfer ends and then decides whether the
 * file may go.
 */
#include "game/api/ReplayUploader.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <span>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/replay/ReplayFile.h"
#include "game/api/BaseApiCaller.h"
#include "game/persistence/AtomicFile.h"

namespace TavrelGames::API::Replays {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEndpoint = "uploadreplay";
constexpr const char* kSecretFile = "replay-key";  // beside the savegame's folder, never in a record
constexpr const char* kPendingFolder = "replay-uploads";
// "<magic> <user id> <level id> <score>\n" then the record's bytes.
constexpr const char* kPendingMagic = "aerowisp-replay-upload-1";
constexpr std::size_t kKeyBytes = 32;

// Accepts exactly 64 lowercase hex digits. A cut-off file, uppercase digits or a trailing newline
// all fail, and DeviceKey then makes a new key.
bool IsKey(const std::string& text) {
  return text.size() == 2 * kKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The whole file when it is a regular file within `limit` bytes, else nothing.
std::string ReadFile(const fs::path& file, std::size_t limit) {
  // A failed read ends as an empty string, which both callers reject: IsKey by its length,
  // ReadPending for want of a line end.
  try {
    const std::vector<uint8_t> bytes = Utilities::AtomicFile::Read(file, limit);
    return {bytes.begin(), bytes.end()};
  } catch (const std::system_error&) {
    return {};
  }
}

// Where files live in memory (a browser tab) a change lasts only once the platform has stored it.
void Persist() {
  engine::Platform::PersistDataFolder([](bool stored) {
    if (!stored) engine::Log::Warning("Replay uploads: the platform did not store the kept uploads");
  });
}

// Readable by this user only (the device key is a secret, the records are the player's),
// and never left half written.
bool WriteFile(const fs::path& file, const std::string& content) {
  // The error is not looked at here: if the folder could not be made, the write below fails and
  // reports it.
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  try {
    Utilities::AtomicFile::Write(file, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()), {},
                                 /*durable=*/false);
  } catch (const std::system_error&) {
    return false;
  }
  Persist();
  return true;
}

void Remove(const fs::path& file) {
  std::error_code ignored;
  // fs::remove returns true only when something was deleted, so a file that was already gone costs
  // no store.
  if (fs::remove(file, ignored)) Persist();
}

// One name per level, such as "level-7", is what makes a newer record replace the older one. The
// same path is the key in inFlight_.
fs::path PendingFile(std::int32_t levelId) { return ReplayUploader::PendingFolder() / ("level-" + std::to_string(levelId)); }

struct PendingUpload {
  std::int32_t userId = 0;
  std::int32_t levelId = 0;
  std::int64_t score = 0;
  std::string body;
};

// Splits at the first line end only, so the record's bytes may contain further ones.
// "aerowisp-replay-upload-1 12 7 3400" reads as user 12, level 7, score 3400, and all that follows
// the line end is the body. A missing line end, a malformed number or another magic gives nothing.
std::optional<PendingUpload> ReadPending(const fs::path& file) {
  const std::string content = ReadFile(file, engine::kMaximumReplayBytes);
  const std::size_t lineEnd = content.find('\n');
  if (lineEnd == std::string::npos) return std::nullopt;
  std::istringstream line(content.substr(0, lineEnd));
  std::string magic;
  PendingUpload upload;
  if (!(line >> magic >> upload.userId >> upload.levelId >> upload.score) || magic != kPendingMagic) return std::nullopt;
  upload.body = content.substr(lineEnd + 1);
  return upload;
}

// Fails for good: the same upload would be refused again.
bool RefusedForGood(const engine::HttpResult& result) {
  // For example, 404 is final, while 429, 503 and a network failure leave the upload for another
  // try.
  return !result.networkFailure && result.status >= 400 && result.status < 500 && result.status != 429;
}

std::string Outcome(const engine::HttpResult& result) {
  if (result.networkFailure) return "no answer (" + result.errorText + ")";
  return "status " + std::to_string(result.status);
}

}  // namespace

fs::path ReplayUploader::PendingFolder() { return engine::Platform::DataFolder() / kPendingFolder; }

// Returns the kept key if it is well formed, otherwise makes and stores a new one. Callers must
// expect an empty result.
std::string ReplayUploader::DeviceKey() {
  const fs::path file = engine::Platform::DataFolder() / kSecretFile;
  if (std::string kept = ReadFile(file, 4 * kKeyBytes); IsKey(kept)) return kept;
  std::array<unsigned char, kKeyBytes> bytes{};
  if (::getentropy(bytes.data(), bytes.size()) != 0) {
    engine::Log::Error("Replay uploads: the system gave no random bytes for the device key");
    return {};
  }
  std::string key;
  for (const unsigned char byte : bytes) {
    char hex[3];
    // Two digits with a leading zero, so byte 10 becomes "0a" and the key always has the length
    // IsKey demands. The third char of the buffer holds the terminator.
    std::snprintf(hex, sizeof hex, "%02x", byte);
    key += hex;
  }
  // A key that could not be stored is not handed out, since the next call would make a different
  // one.
  if (!WriteFile(file, key)) {
    engine::Log::Error("Replay uploads: the device key could not be kept in " + file.string());
    return {};
  }
  return key;
}

void ReplayUploader::Upload(std::int32_t userId, std::int32_t levelId, std::int64_t score,
                            const std::string& packedRecord) {
  ReplayUploader* self = Instance();
  if (!self || userId < 0) return;
  const fs::path file = PendingFile(levelId);
  const std::string header = std::string(kPendingMagic) + " " + std::to_string(userId) + " " +
                             std::to_string(levelId) + " " + std::to_string(score) + "\n";
  // Written before the in-flight check below: when an older upload of the level is still on its
  // way, this file is all that carries the newer record to the next try.
  if (!WriteFile(file, header + packedRecord))
    engine::Log::Warning("Replay uploads: the record of level " + std::to_string(levelId) +
                         " could not be kept for a later try; it is sent once");
  if (self->inFlight_.contains(file)) return;  // the older one on its way is followed by this one at the next try
  // Marked before the routine starts, so a RetryPending that follows skips this file; Send removes
  // the mark.
  self->inFlight_.insert(file);
  self->StartRoutine(self->Send(file, userId, levelId, score, packedRecord));
}

void ReplayUploader::RetryPending(std::int32_t userId) {
  ReplayUploader* self = Instance();
  if (!self || userId < 0) return;
  std::error_code error;
  // With the error argument, a folder that does not exist yet gives an empty loop instead of an
  // exception. Files ending in .tmp are passed over because SendFile would delete one it cannot
  // parse.
  for (const auto& entry : fs::directory_iterator(PendingFolder(), error))
    if (entry.is_regular_file() && entry.path().extension() != ".tmp") self->SendFile(entry.path(), userId);
}

void ReplayUploader::SendFile(const fs::path& file, std::int32_t userId) {
  if (inFlight_.contains(file)) return;
  const auto upload = ReadPending(file);
  if (!upload) {
    engine::Log::Warning("Replay uploads: " + file.filename().string() + " is not a kept upload; it is removed");
    Remove(file);
    return;
  }
  if (upload->userId != userId) {  // another player's (a transfer code brought a new id)
    Remove(file);
    return;
  }
  inFlight_.insert(file);
  StartRoutine(Send(file, upload->userId, upload->levelId, upload->score, upload->body));
}

// Takes its arguments by value because the coroutine outlives the call: references to the caller's
// strings could dangle after the first wait.
engine::Routine ReplayUploader::Send(fs::path file, std::int32_t userId, std::int32_t levelId, std::int64_t score,
                                     std::string body) {
  const std::string key = DeviceKey();
  engine::HttpRequest request{
      .method = engine::HttpMethod::Post,
      .url = BaseApiCaller::GenerateApiUrl(BaseApiCaller::BASEURL(), kEndpoint) + "?userid=" + std::to_string(userId) +
             "&levelid=" + std::to_string(levelId) + "&score=" + std::to_string(score),
      .contentType = "application/octet-stream",
      .body = {body.begin(), body.end()}};
  // Without a device key the upload still goes out, only without this header.
  if (!key.empty()) request.headers.emplace_back(kSecretHeader, key);
  engine::Log::Info("Replay uploads: sending the record of level " + std::to_string(levelId) + " (" +
                    std::to_string(body.size()) + " bytes, score " + std::to_string(score) + ")");
  auto transfer = engine::HttpClient::Shared().Send(request);
  // The raw pointer stays valid during the wait because transfer lives in the coroutine's frame
  // and keeps the object alive.
  engine::HttpTransfer* watched = transfer.get();
  co_await engine::WaitUntil([watched] { return watched->Done() || watched->Cancelled(); });
  // Cleared before the cancel check, so a cancelled upload, whose file stays in place, can be
  // picked up by a later try.
  inFlight_.erase(file);
  if (transfer->Cancelled()) co_return;
  const engine::HttpResult& result = transfer->Result();
  const bool accepted = !result.networkFailure && result.status >= 200 && result.status < 300;
  if (accepted || RefusedForGood(result)) {
    // Only if no newer record of the level replaced it meanwhile.
    const auto kept = ReadPending(file);
    // If score 500 was sent and 620 was written meanwhile, the scores differ and the file stays.
    // The bodies are compared too, since two records can share a score.
    if (kept && kept->score == score && kept->body == body) Remove(file);
  }
  const std::string what = "Replay uploads: the record of level " + std::to_string(levelId) + ": " + Outcome(result);
  if (accepted)
    engine::Log::Info(what + ", accepted");
  else if (RefusedForGood(result))
    engine::Log::Warning(what + ", refused; it is not sent again");
  else
    engine::Log::Warning(what + "; kept for the next try");
}

}  // namespace TavrelGames::API::Replays
