#include "tools/api-server/ReplayUpload.h"

#include <charconv>
#include <optional>

#include "engine/replay/ReplayFile.h"

namespace apiserver {

namespace {

constexpr std::string_view kMagic = "AWRZ";
constexpr std::size_t kHeaderBytes = kMagic.size() + 4;

template <class Number>
std::optional<Number> WholeNumber(const HttpRequest& request, const char* name) {
  if (!request.HasParam(name)) return std::nullopt;
  const std::string text = request.Param(name);
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsKey(const std::string& key) {
  if (key.size() < 32 || key.size() > 128) return false;
  for (const char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The packed form's start; the rest is the verifier's to judge.
bool LooksLikeRecordFile(const std::string& body) {
  if (body.size() <= kHeaderBytes || body.compare(0, kMagic.size(), kMagic) != 0) return false;
  std::uint64_t length = 0;
  for (std::size_t i = 0; i < 4; ++i)
    length |= std::uint64_t{static_cast<unsigned char>(body[kMagic.size() + i])} << (8 * i);
  return length > 0 && length <= engine::kMaximumReplayBytes;
}

}  // namespace

std::variant<ReplayUpload, UploadRefusal> ReadReplayUpload(const HttpRequest& request) {
  const auto user = WholeNumber<std::int32_t>(request, "userid");
  const auto level = WholeNumber<std::int32_t>(request, "levelid");
  const auto score = WholeNumber<std::int64_t>(request, "score");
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
