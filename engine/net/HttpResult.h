#pragma once
// The outcome of one finished transfer.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HttpResult {
  long status = 0;                // HTTP status of the answer; 0 when none arrived
  bool networkFailure = false;    // the transfer broke below HTTP: connect, name, TLS, reset
  bool responseTooLarge = false;  // the body passed the client's cap and was dropped
  std::vector<std::uint8_t> body; // empty when networkFailure or responseTooLarge
  std::string errorText;          // why it failed, for logs; empty on a clean answer
};

}  // namespace engine
