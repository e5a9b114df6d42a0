#pragma once
// Plugs an HttpClient into the frame: polled at the start of every frame, so
// sequences waiting for a transfer resume in the frame in which it completes.

#include "engine/app/Engine.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

class HttpModule : public EngineModule {
 public:
  explicit HttpModule(HttpClient& client = HttpClient::Shared()) : client(client) {}
  void BeginFrame() override;

 private:
  HttpClient& client;
};

}  // namespace engine::net
