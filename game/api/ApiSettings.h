#pragma once
// A configuration asset: the endpoint path a component sends to.

#include <string>

namespace TavrelGames::API {

class ApiSettings {
 public:
  virtual ~ApiSettings() = default;
  std::string apiPath;  // relative to BASEURL, without a leading slash
};

}  // namespace TavrelGames::API
