#include "engine/net/HttpModule.h"

namespace engine::net {

void HttpModule::BeginFrame() { client.Poll(); }

}  // namespace engine::net
