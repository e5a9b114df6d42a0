#pragma once
// Plugs an HttpClient into the frame: polled at the start of every frame, so
// sequences waiting for a transfer resume in the frame in which it completes.
// A run that must repeat (headless) waits at the frame's start for every answer
// instead, so an answer lands in the frame after its request, not when the
// network happened to bring it.

#include "engine/app/Engine.h"
#include "engine/net/HttpClient.h"

namespace engine {

class HttpModule : public EngineModule {
 public:
  explicit HttpModule(HttpClient& client = HttpClient::Shared(), bool waitForAnswers = false)
      : client(client), waitForAnswers(waitForAnswers) {}
  void BeginFrame() override;

 private:
  HttpClient& client;
  bool waitForAnswers;
};

}  // namespace engine
