#include "tools/api-server/ServerCommandLine.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace apiserver {

namespace {

std::int64_t ParseNumber(const std::string& text, std::int64_t min, std::int64_t max, const char* what) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw std::invalid_argument(std::string(what) + " must be a number from " + std::to_string(min) + " to " +
                                std::to_string(max));
  return value;
}

// "http://host" or "https://host:port": what a browser sends as Origin, nothing more.
bool IsOrigin(const std::string& text) {
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string::npos) return false;
  const std::string scheme = text.substr(0, schemeEnd), rest = text.substr(schemeEnd + 3);
  if (scheme != "http" && scheme != "https") return false;
  return !rest.empty() && rest.find_first_of("/?#@ ") == std::string::npos;
}

}  // namespace

const char* ServerCommandLine::Usage() {
  return "usage:\n"
         "  api-server --db STORE [--port PORT] [--host ADDRESS] [--transfer-path PATH] [--basic-auth USER:PASSWORD]\n"
         "             [--rate-limit PER_MINUTE] [--threads COUNT] [--web-root DIR] [--allow-origin ORIGIN]...\n"
         "  api-server --db STORE add-promo CODE COINS\n"
         "  api-server --db STORE add-transfer CODE SAVEGAME_FILE\n"
         "STORE is a SQLite file, or postgresql://... to share one PostgreSQL database between servers.\n"
         "--web-root serves a folder (the web build, build/web) under / beside the API; --allow-origin\n"
         "lets pages from another origin (https://host[:port]) call the API; it may be given several times.\n"
         "The environment variable AEROWISP_SERVER_BASIC_AUTH=USER:PASSWORD replaces --basic-auth.\n";
}

ServerCommandLine ServerCommandLine::Parse(const std::vector<std::string>& arguments) {
  ServerCommandLine line;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = argument.rfind("--", 0) == 0;
    if (!isOption) {
      positional.push_back(argument);
      continue;
    }
    if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--db") line.database = value;
    else if (argument == "--port") line.server.port = static_cast<int>(ParseNumber(value, 0, 65535, "--port"));
    else if (argument == "--host") line.server.host = value;
    else if (argument == "--transfer-path") line.server.transferPath = value;
    else if (argument == "--basic-auth") line.server.basicAuth = value;
    else if (argument == "--rate-limit")
      line.server.rateLimitPerMinute = static_cast<int>(ParseNumber(value, 0, 1000000, "--rate-limit"));
    else if (argument == "--web-root") {
      if (!std::filesystem::is_directory(value)) throw std::invalid_argument("--web-root " + value + " is not a folder");
      line.server.webRoot = value;
    } else if (argument == "--allow-origin") {
      if (!IsOrigin(value))
        throw std::invalid_argument("--allow-origin takes an origin such as https://example.org:8080, not " + value);
      line.server.allowedOrigins.push_back(value);
    } else if (argument == "--threads")
      line.server.threads = static_cast<std::size_t>(ParseNumber(value, 1, 1024, "--threads"));
    else throw std::invalid_argument("unknown option " + argument);
  }
  if (line.database.empty()) throw std::invalid_argument("--db STORE is required");

  if (positional.empty()) return line;
  const std::string& command = positional[0];
  if (command == "add-promo" && positional.size() == 3) {
    line.action = Action::AddPromo;
    line.code = positional[1];
    line.coins = ParseNumber(positional[2], 1, 2147483647, "COINS");
  } else if (command == "add-transfer" && positional.size() == 3) {
    line.action = Action::AddTransfer;
    line.code = positional[1];
    line.savegameFile = positional[2];
  } else {
    throw std::invalid_argument("unknown command or wrong number of arguments: " + command);
  }
  return line;
}

}  // namespace apiserver
