#pragma once
// The server as host of the web build: its page from a folder under "/", and the
// CORS answers that let pages from other allowed origins call the API.

#include <httplib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apiserver {

// Serves the files of `folder` under "/" (index.html for "/"), with the types
// the browser needs for the page's script and module. Throws std::invalid_argument
// when the folder does not exist.
void ServeWebRoot(httplib::Server& server, const std::filesystem::path& folder);

// Answers preflight requests from the allowed origins (403 for others) and marks
// every answer to an allowed origin, errors included, so the page reads it.
// Nothing changes for requests without an Origin or when the list is empty.
void AllowOrigins(httplib::Server& server, std::vector<std::string> origins);

}  // namespace apiserver
