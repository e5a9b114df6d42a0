#pragma once
// The caller's handle on one request. Dropping the last reference cancels the
// transfer at the next HttpClient::Poll, so an owner that goes away never
// receives an answer.

#include "engine/net/HttpResult.h"

namespace engine {

class HttpTransfer {
 public:
  // True once the answer (or the failure) is in; never true after Cancel.
  bool Done() const { return done; }
  // Meaningful only when Done().
  const HttpResult& Result() const { return result; }

  // Stops the transfer at the next Poll; Done() stays false.
  void Cancel() { cancelled = true; }
  bool Cancelled() const { return cancelled; }

 private:
  friend class HttpClient;
  bool done = false;
  bool cancelled = false;
  HttpResult result;
};

}  // namespace engine
