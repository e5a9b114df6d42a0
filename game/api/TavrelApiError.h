#pragma once
// The only error information a web request gives its caller.

namespace TavrelGames::API {

enum class TavrelApiError { UNKNOWNERROR = 0, ERROR_400 = 1, ERROR_401 = 2, NETWORKERROR = 3 };

}  // namespace TavrelGames::API
