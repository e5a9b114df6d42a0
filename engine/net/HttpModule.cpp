#include "engine/net/HttpModule.h"

namespace engine {

void HttpModule::BeginFrame() {
  if (waitForAnswers)
    client.WaitForAll();
  else
    client.Poll();
}

}  // namespace engine
