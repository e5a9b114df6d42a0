#pragma once
// The id and name endpoints: a new id with a default name, whether a name is
// free (one check at a time: a new check silences the one in flight), and
// storing a name for an id.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/api/BaseApiCaller.h"

namespace TavrelGames::API::UsernameRegistration {

class UsernameRegistration : public BaseApiCaller {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.UsernameRegistration.UsernameRegistration";

  static constexpr const char* NAMEREQUESTAPIENDPOINT = "checkusername";
  static constexpr const char* NAMEVALUEIDENTIFIER = "?name=";
  static constexpr const char* saveUserNameFormField = "name";
  static constexpr const char* saveUserNameIdFormField = "id";
  static constexpr const char* saveUsernameApiPath = "setusername";
  static constexpr const char* getIdApiUrl = "getid";

  // GET "getid"; success passes the JSON of a GetIdResponse.
  void GetIdFromServer(DoOnSuccess doOnSuccess, DoOnError doOnFailure);
  // GET "checkusername?name=" + the percent-encoded name; 200 means free.
  // Logs "Error checking Name is Available" on failure.
  void CheckNameOnTavrelServer(const std::string& nameToCheck, std::function<void()> doOnSuccess,
                               DoOnError doOnFailure);
  // POST the form id, name to "setusername".
  void SaveUserNameOnTavrelServer(std::int32_t id, const std::string& nameToSend, DoOnSuccess doOnSuccess,
                                  DoOnError doOnFailure);

 private:
  std::weak_ptr<engine::HttpTransfer> checkInFlight;
};

}  // namespace TavrelGames::API::UsernameRegistration
