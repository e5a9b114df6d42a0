// Fuzz entry for the replay upload's request handling: the input is the request's query,
// its X-Aerowisp-Key and Content-Type values (a line each) and then its body. Whatever it
// holds, the reader must give an upload or a reason, and an upload it gives must be one the
// endpoint may store: numbers as the query said, a well-formed key, a record file's start.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "tools/api-server/HttpExchange.h"
#include "tools/api-server/ReplayUpload.h"

namespace {

std::string_view NextLine(std::string_view& rest) {
  const auto end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

// The parameter is that number in decimal (leading zeros allowed), nothing more.
bool SaidNumber(const std::string& text, std::int64_t value) {
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const long long said = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && said == value;
}

void Expect(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  apiserver::HttpRequest request;
  request.method = "POST";
  request.path = "/v2/uploadreplay";
  apiserver::ParseFormFields(NextLine(rest), request.params);
  request.headers = {{"X-Aerowisp-Key", std::string(NextLine(rest))}, {"Content-Type", std::string(NextLine(rest))}};
  request.body = std::string(rest);

  const auto read = apiserver::ReadReplayUpload(request);
  if (const auto* refusal = std::get_if<apiserver::UploadRefusal>(&read)) {
    Expect(!refusal->reason.empty());
    return 0;
  }
  const auto& upload = std::get<apiserver::ReplayUpload>(read);
  Expect(SaidNumber(request.Param("userid"), upload.userId));
  Expect(SaidNumber(request.Param("levelid"), upload.levelId));
  Expect(upload.score >= 0 && SaidNumber(request.Param("score"), upload.score));
  Expect(upload.key.size() >= 32 && upload.key.size() <= 128);
  for (const char c : upload.key) Expect((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  Expect(request.body.size() > 8 && request.body.compare(0, 4, "AWRZ") == 0);
  return 0;
}
