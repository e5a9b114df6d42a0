#pragma once
// The api-server command line:
//   api-server [OPTIONS]                            serve
//   api-server [OPTIONS] add-promo CODE COINS
//   api-server [OPTIONS] add-transfer CODE SAVEGAME_FILE
// Every option is also "--opt=value" and, for a unit file, an AEROWISP_SERVER_* variable
// of the environment; the command line wins. STORE is a SQLite file or a postgresql:// URI.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/api-server/ApiServerSettings.h"
#include "tools/api-server/VerifyWorkers.h"

namespace apiserver {

struct ServerCommandLine {
  enum class Action { Serve, AddPromo, AddTransfer };

  Action action = Action::Serve;
  bool help = false;
  bool version = false;
  std::string database;
  ApiServerSettings server;
  VerifySettings verify;       // serve: the replay verification workers
  std::string code;            // add-promo, add-transfer
  std::int64_t coins = 0;      // add-promo, 1 to ApiStore::kMaxPromoCoins
  std::string savegameFile;    // add-transfer

  // Reads the arguments and the environment. Throws std::invalid_argument naming the problem.
  static ServerCommandLine Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
  static std::string Version();  // "api-server 0.1.0"
};

}  // namespace apiserver
