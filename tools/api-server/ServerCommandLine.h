#pragma once
// The api-server command line:
//   api-server --db STORE [--port PORT] [--host ADDRESS] [--transfer-path PATH] [--basic-auth USER:PASSWORD]
//              [--rate-limit PER_MINUTE] [--threads COUNT]
//   api-server --db STORE add-promo CODE COINS
//   api-server --db STORE add-transfer CODE SAVEGAME_FILE
// STORE is a SQLite file or a postgresql:// connection URI.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/api-server/ApiServerSettings.h"

namespace apiserver {

struct ServerCommandLine {
  enum class Action { Serve, AddPromo, AddTransfer };

  Action action = Action::Serve;
  std::string database;
  ApiServerSettings server;
  std::string code;            // add-promo, add-transfer
  std::int64_t coins = 0;      // add-promo, at least 1
  std::string savegameFile;    // add-transfer

  // Throws std::invalid_argument naming the problem; Usage() says the rest.
  static ServerCommandLine Parse(const std::vector<std::string>& arguments);
  static const char* Usage();
};

}  // namespace apiserver
