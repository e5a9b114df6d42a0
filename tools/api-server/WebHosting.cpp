#include "tools/api-server/WebHosting.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace apiserver {

void ServeWebRoot(httplib::Server& server, const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) throw std::invalid_argument("web root " + folder.string() + " is not a folder");
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  if (!server.set_mount_point("/", folder.string()))
    throw std::invalid_argument("web root " + folder.string() + " cannot be served");
}

void AllowOrigins(httplib::Server& server, std::vector<std::string> origins) {
  if (origins.empty()) return;
  auto allowed = std::make_shared<const std::vector<std::string>>(std::move(origins));
  auto isAllowed = [allowed](const httplib::Request& request) {
    const std::string origin = request.get_header_value("Origin");
    return !origin.empty() && std::find(allowed->begin(), allowed->end(), origin) != allowed->end();
  };
  server.set_pre_routing_handler([isAllowed](const httplib::Request& request, httplib::Response& response) {
    const bool preflight = request.method == "OPTIONS" && request.has_header("Access-Control-Request-Method");
    if (!preflight) return httplib::Server::HandlerResponse::Unhandled;
    if (!isAllowed(request)) {
      response.status = 403;
      return httplib::Server::HandlerResponse::Handled;
    }
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    // The game's requests carry a content type, and the transfer-code upload Basic credentials.
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_post_routing_handler([isAllowed](const httplib::Request& request, httplib::Response& response) {
    if (!isAllowed(request)) return;
    response.set_header("Access-Control-Allow-Origin", request.get_header_value("Origin"));
    response.set_header("Vary", "Origin");
  });
}

}  // namespace apiserver
