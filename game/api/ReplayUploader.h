#pragma once
// Sends the record of a registered player's new best to "uploadreplay" in the
// background: nothing waits for it. Each upload is written to the data folder first
// (the newest per level) and removed once the server has answered for good: accepted,
// or refused with a 4xx other than 429. A failure that may pass (no network, a 5xx,
// 429) keeps it for the next try: at the next start and the next level end
// (RetryPending). Uploads go out for the player's own id only; the device key that
// goes with them is never logged.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/flow/Routine.h"
#include "game/core/Singleton.h"

namespace TavrelGames::API::Replays {

class ReplayUploader : public Utilities::Singleton<ReplayUploader> {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.Replays.ReplayUploader";
  static constexpr const char* kSecretHeader = "X-Aerowisp-Key";

  // Keeps the upload (replacing an older one of the level) and sends it.
  static void Upload(std::int32_t userId, std::int32_t levelId, std::int64_t score, const std::string& packedRecord);
  // Sends every kept upload of this user that is not on its way already; another id's are dropped.
  static void RetryPending(std::int32_t userId);

  // The device's own secret: 32 random bytes from the system, as 64 hex digits,
  // made once and kept in the data folder. Empty when it can be neither read nor made.
  static std::string DeviceKey();
  // Where the uploads that wait for a try are kept.
  static std::filesystem::path PendingFolder();

 private:
  engine::Routine Send(std::filesystem::path file, std::int32_t userId, std::int32_t levelId, std::int64_t score,
                       std::string body);
  void SendFile(const std::filesystem::path& file, std::int32_t userId);

  std::set<std::filesystem::path> inFlight_;
};

}  // namespace TavrelGames::API::Replays
