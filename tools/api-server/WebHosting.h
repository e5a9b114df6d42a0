#pragma once
// The server as host of the web build: its page from a folder under "/", and the
// CORS answers that let pages from other allowed origins call the API.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/api-server/HttpExchange.h"

namespace apiserver {

// The files of a folder under "/" (index.html for a path ending in "/"), with the
// types the browser needs for the page's script and module.
class WebRoot {
 public:
  // Throws std::invalid_argument when the folder does not exist.
  explicit WebRoot(std::filesystem::path folder);
  // Answers a GET or HEAD with the file the path names; false (response untouched)
  // for other methods and for paths that name no file inside the folder.
  bool Serve(const HttpRequest& request, HttpResponse& response) const;

 private:
  std::filesystem::path folder;
};

// Nothing changes for requests without an Origin or when the list is empty.
class AllowedOrigins {
 public:
  explicit AllowedOrigins(std::vector<std::string> origins) : origins(std::move(origins)) {}
  // Answers a preflight: 204 with what the game's requests need for an allowed
  // origin, 403 for others. False when the request is no preflight.
  bool AnswerPreflight(const HttpRequest& request, HttpResponse& response) const;
  // Marks an answer to an allowed origin, errors included, so the page may read it.
  void Mark(const HttpRequest& request, HttpResponse& response) const;

 private:
  bool IsAllowed(const HttpRequest& request) const;
  std::vector<std::string> origins;
};

}  // namespace apiserver
