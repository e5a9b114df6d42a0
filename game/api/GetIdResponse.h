#pragma once
// Answer of "getid": a new user id and its default name.

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace TavrelGames::API::UsernameRegistration {

struct GetIdResponse {
  std::int32_t id = 0;
  std::string name;

  static constexpr auto JsonFields() {
    return std::tuple{engine::JsonField("id", &GetIdResponse::id),
                      engine::JsonField("name", &GetIdResponse::name)};
  }
};

}  // namespace TavrelGames::API::UsernameRegistration
