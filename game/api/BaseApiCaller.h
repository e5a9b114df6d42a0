#pragma once
// The shared web API transport. Every request runs as a timed sequence of the
// component that starts it (StartRoutine): it is sent, the sequence waits
// without blocking the frame, and exactly one callback runs in the frame in
// which the answer arrives. Status 200 alone is success. When the owner is
// deactivated or destroyed first, the transfer is cancelled and no callback
// runs. There is no time limit and no retry.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/flow/Routine.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransfer.h"
#include "engine/scene/Component.h"
#include "game/api/TavrelApiError.h"
#include "game/persistence/ByteConversions.h"

namespace TavrelGames::API {

// Either callback may be empty; then nothing is called.
using DoOnSuccess = std::function<void(const std::vector<std::uint8_t>& response)>;
using DoOnError = std::function<void(TavrelApiError error)>;

class BaseApiCaller : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.API.BaseApiCaller";
  static constexpr const char* AUTHORIZATIONHEADER = "Authorization";

  // The API base URL, without a trailing slash. Precedence: SetBaseUrl (the
  // --api-base option), the AEROWISP_API_BASE environment variable, then the
  // build setting AW_API_BASE_URL.
  static std::string BASEURL();
  static void SetBaseUrl(std::string url);

  // GET apiUrl; logs "Error on Webrequest in Get Request" on failure.
  static engine::Routine SendGetRequest(std::string apiUrl, DoOnSuccess doOnSuccess, DoOnError doOnError);
  // POST the form as "application/x-www-form-urlencoded", fields in the order added.
  engine::Routine SendFormRequest(std::string apiUrl, engine::HttpForm form, DoOnSuccess doOnSuccess,
                                  DoOnError doOnFailure);
  // POST the compact JSON of the record as "application/json".
  template <engine::JsonRecord T>
  static engine::Routine UploadJsonDataCoroutine(const T& objectToUpload, std::string apiUrl, DoOnSuccess doOnSuccess,
                                                 DoOnError doOnFail) {
    return SendRequest(JsonRequest(objectToUpload, std::move(apiUrl)), "", std::move(doOnSuccess),
                       std::move(doOnFail));
  }

  // Sends the request and completes it as described above; failureLog (when
  // not empty) is logged as an error on failure.
  static engine::Routine SendRequest(engine::HttpRequest request, std::string failureLog, DoOnSuccess doOnSuccess,
                                     DoOnError doOnError);
  // Completes a transfer already sent; a cancelled transfer ends the sequence without callbacks.
  static engine::Routine AwaitAnswer(std::shared_ptr<engine::HttpTransfer> transfer, std::string failureLog,
                                     DoOnSuccess doOnSuccess, DoOnError doOnError);

  template <engine::JsonRecord T>
  static engine::HttpRequest JsonRequest(const T& record, std::string apiUrl) {
    const std::string text = engine::ToJson(record);
    return engine::HttpRequest{.method = engine::HttpMethod::Post,
                                    .url = std::move(apiUrl),
                                    .contentType = "application/json",
                                    .body = {text.begin(), text.end()}};
  }

  // baseUrl + "/" + path
  static std::string GenerateApiUrl(const std::string& baseUrl, const std::string& path);
  // The address with "?id=value&id=value", both sides percent-encoded. Without
  // either list, or (logged as an error) with lists of different lengths, the bare address.
  static std::string GenerateGetApiUrl(const std::string& baseUrl, const std::string& path,
                                       const std::optional<std::vector<std::string>>& getIdentifier,
                                       const std::optional<std::vector<std::string>>& getParamter);

  // Maps a failed request to its error and calls doOnFailure when present.
  static void ThrowError(const engine::HttpResult& webRequest, const DoOnError& doOnFailure);
  static TavrelApiError ErrorOf(const engine::HttpResult& webRequest);

  // "Basic " + Base64 of username:password; a character outside ASCII becomes "?".
  static std::string CreateBaseAuthenticationCredentials(const std::string& username, const std::string& password);

  // Byte conversions shared with the savegame; errors reach the caller.
  static std::vector<std::uint8_t> ObjectToByteArray(const Aerowisp::Data::Savegame& obj);
  static std::vector<std::uint8_t> ObjectToByteArray(const Aerowisp::Data::SavegameAsString& obj);
  static Aerowisp::Data::StreamRoot ByteArrayToObject(std::span<const std::uint8_t> arrBytes);
  static std::string GetStringFromByteArray(std::span<const std::uint8_t> b);
  static std::vector<std::uint8_t> GetByteArrayFromString(std::string_view s);
  static std::string GetJsonStringFromByteArray(std::span<const std::uint8_t> b);
};

}  // namespace TavrelGames::API
