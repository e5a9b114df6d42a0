/*
 * Sends the id and name requests and reports the answers through the caller's callbacks, in
 * routines run by this component. Fetching an id and storing a name use the senders of
 * BaseApiCaller; the name check starts its transfer itself, so that a later check can cancel it.
 */
#include "game/api/UsernameRegistration.h"

#include "engine/net/HttpClient.h"
#include "engine/net/PercentEncoding.h"

namespace TavrelGames::API::UsernameRegistration {

void UsernameRegistration::GetIdFromServer(DoOnSuccess doOnSuccess, DoOnError doOnFailure) {
  StartRoutine(SendGetRequest(GenerateApiUrl(BASEURL(), getIdApiUrl), std::move(doOnSuccess), std::move(doOnFailure)));
}

void UsernameRegistration::CheckNameOnTavrelServer(const std::string& nameToCheck, std::function<void()> doOnSuccess,
                                                   DoOnError doOnFailure) {
  // The weak handle gives nothing before the first check or once that transfer is gone, so only a
  // living one is cancelled.
  if (auto previous = checkInFlight.lock()) previous->Cancel();
  const std::string url =
      GenerateApiUrl(BASEURL(), NAMEREQUESTAPIENDPOINT) + NAMEVALUEIDENTIFIER + engine::PercentEncode(nameToCheck);
  auto transfer = engine::HttpClient::Shared().Send(engine::HttpRequest{.url = url});
  checkInFlight = transfer;
  DoOnSuccess noData;
  // An empty callback stays empty here; wrapped, it would throw std::bad_function_call when the
  // answer came.
  if (doOnSuccess) noData = [doOnSuccess = std::move(doOnSuccess)](const std::vector<std::uint8_t>&) { doOnSuccess(); };
  StartRoutine(AwaitAnswer(std::move(transfer), "Error checking Name is Available", std::move(noData),
                           std::move(doOnFailure)));
}

void UsernameRegistration::SaveUserNameOnTavrelServer(std::int32_t id, const std::string& nameToSend,
                                                      DoOnSuccess doOnSuccess, DoOnError doOnFailure) {
  engine::HttpForm form;
  form.AddField(saveUserNameIdFormField, std::int64_t{id});
  form.AddField(saveUserNameFormField, nameToSend);
  StartRoutine(SendFormRequest(GenerateApiUrl(BASEURL(), saveUsernameApiPath), std::move(form), std::move(doOnSuccess),
                               std::move(doOnFailure)));
}

}  // namespace TavrelGames::API::UsernameRegistration
