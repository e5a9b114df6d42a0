/*
 * Answers browser requests for static files and decides which foreign origins may read the
 * server's answers. WebRoot::Serve turns the request path into a file name, reads that file whole
 * and sets its content type, or returns false so that the caller can go on. AllowedOrigins works
 * from a fixed list: AnswerPreflight handles the browser's advance question, and Mark adds the
 * header that names the origin.
 */
#include "tools/api-server/WebHosting.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string_view>

namespace apiserver {

namespace {

std::string ContentType(const std::filesystem::path& file) {
  static const std::map<std::string, std::string, std::less<>> kTypes = {
      {".html", "text/html"},        {".htm", "text/html"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},          {".txt", "text/plain"},
      {".json", "application/json"}, {".wasm", "application/wasm"},
      {".png", "image/png"},         {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"}};
  // The comparison is case-sensitive, so ".PNG" is not found and comes as plain bytes.
  const auto found = kTypes.find(file.extension().string());
  // The packaged game data (.data) and anything unknown come as plain bytes.
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

// The path below the folder, or "" when a segment would leave it (".."), in plain
// or percent-encoded form.
std::string InsidePath(const std::string& requestPath) {
  // Decoded before the checks, so they see the characters that will form the file name.
  const std::string path = DecodePercent(requestPath);
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos)
    return "";
  std::string_view rest(path);
  while (!rest.empty()) {
    rest.remove_prefix(1);
    // Only a whole segment counts: "/a/../b" gives "a" and then "..", which refuses it, while
    // "/a..b" passes.
    const std::string_view segment = rest.substr(0, rest.find('/'));
    if (segment == "..") return "";
    rest.remove_prefix(segment.size());
  }
  std::string inside = path.substr(1);
  // "/" becomes "index.html" and "/play/" becomes "play/index.html"; "/play" stays as it is, and
  // if that is a folder Serve returns false.
  if (inside.empty() || inside.back() == '/') inside += "index.html";
  return inside;
}

}  // namespace

WebRoot::WebRoot(std::filesystem::path folder) : folder(std::move(folder)) {
  // The parameter of the same name has been moved from, so the check needs this->folder.
  if (!std::filesystem::is_directory(this->folder))
    throw std::invalid_argument("web root " + this->folder.string() + " is not a folder");
}

bool WebRoot::Serve(const HttpRequest& request, HttpResponse& response) const {
  if (request.method != "GET" && request.method != "HEAD") return false;
  const std::string inside = InsidePath(request.path);
  if (inside.empty()) return false;
  const std::filesystem::path file = folder / inside;
  std::error_code error;
  // The error_code overload turns a file system error into false instead of an exception.
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  response.status = 200;
  // HEAD gets the same content as GET here.
  response.SetContent(std::string(std::istreambuf_iterator<char>(in), {}), ContentType(file));
  return true;
}

bool AllowedOrigins::IsAllowed(const HttpRequest& request) const {
  const std::string origin = request.Header("Origin");
  // The whole string must match an entry, scheme and port included; there are no wildcards.
  return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

// Does not set Access-Control-Allow-Origin, without which the browser rejects the preflight; Mark
// has to be applied to the same response.
bool AllowedOrigins::AnswerPreflight(const HttpRequest& request, HttpResponse& response) const {
  if (origins.empty() || request.method != "OPTIONS" || request.Header("Access-Control-Request-Method").empty())
    return false;
  if (!IsAllowed(request)) {
    response.status = 403;
    return true;
  }
  response.status = 204;
  response.SetHeader("Access-Control-Allow-Methods", "GET, POST");
  // The game's requests carry a content type, and the transfer-code upload Basic credentials.
  response.SetHeader("Access-Control-Allow-Headers", "Authorization, Content-Type");
  // In seconds: the browser may reuse this answer for up to ten minutes.
  response.SetHeader("Access-Control-Max-Age", "600");
  return true;
}

void AllowedOrigins::Mark(const HttpRequest& request, HttpResponse& response) const {
  if (!IsAllowed(request)) return;
  // Repeats the one origin that asked, as the header can't hold a list; Vary tells caches that the
  // answer depends on it.
  response.SetHeader("Access-Control-Allow-Origin", request.Header("Origin"));
  response.SetHeader("Vary", "Origin");
}

}  // namespace apiserver
