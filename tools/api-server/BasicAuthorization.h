#pragma once
// The value of an Authorization header for HTTP Basic authentication.

#include <string>

namespace apiserver {

// "Basic " + base64("USER:PASSWORD").
std::string BasicAuthorization(const std::string& user, const std::string& password);

}  // namespace apiserver
