#include "engine/net/CurlLibrary.h"

#include <type_traits>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

struct LoadedCurl {
  SharedLibrary library{"libcurl.so.4"};
  CurlFunctions functions;
  bool complete = library.loaded();
  std::string initError;

  LoadedCurl() {
#define AW_CURL_RESOLVE(name)                                                                         \
  functions.name = library.Function<std::remove_pointer_t<decltype(functions.name)>>("curl_" #name); \
  complete = complete && functions.name;
    AW_CURL_FUNCTIONS(AW_CURL_RESOLVE)
#undef AW_CURL_RESOLVE
    if (complete && functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      complete = false;
      initError = "libcurl could not be initialised";
    }
  }
};

}  // namespace

const CurlFunctions* Curl(std::string& error) {
  static const LoadedCurl curl;
  if (curl.complete) return &curl.functions;
  error = curl.initError.empty() ? curl.library.error() : curl.initError;
  return nullptr;
}

}  // namespace engine
