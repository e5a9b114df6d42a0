#pragma once
// The reference server running in-process on a free loopback port, for tests.

#include <memory>
#include <string>
#include <thread>

#include "tools/api-server/ApiServer.h"
#include "tools/api-server/ApiStore.h"

namespace testing_api {

class LocalApiServer {
 public:
  // `storeLocation` is what OpenApiStore takes: a SQLite file, ":memory:" or a postgresql:// URI.
  explicit LocalApiServer(apiserver::ApiServerSettings settings = {}, const std::string& storeLocation = ":memory:");
  ~LocalApiServer();

  int Port() const { return port; }
  // "http://127.0.0.1:PORT/v2", what the game takes as its base URL.
  std::string BaseUrl() const;
  apiserver::ApiStore& Store() { return *store; }

 private:
  std::unique_ptr<apiserver::ApiStore> store;
  apiserver::ApiServer server;
  int port = 0;
  std::thread thread;
};

}  // namespace testing_api
