/*
 * Runs an ApiServer on its own thread: the constructor binds to a port the system picks, then
 * waits until the server is serving, so clients can connect at once; the destructor stops it
 * before joining.
 */
#include "tests/api/LocalApiServer.h"

namespace testing_api {

LocalApiServer::LocalApiServer(apiserver::ApiServerSettings settings, const std::string& storeLocation)
    : store(apiserver::OpenApiStore(storeLocation)), server(*store, [&] {
        settings.port = 0;
        settings.keepAlive = false;
        return settings;
      }()) {
  port = server.Bind();
  thread = std::thread([this] { server.Serve(); });
  while (!server.IsServing()) std::this_thread::yield();
}

LocalApiServer::~LocalApiServer() {
  server.Stop();
  thread.join();
}

std::string LocalApiServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/v2"; }

}  // namespace testing_api
