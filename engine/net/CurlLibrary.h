#pragma once
// libcurl, opened on the first web request rather than at start-up: it pulls in some
// two dozen libraries (TLS, Kerberos, LDAP, SSH, ...) that a start without a request
// never needs. The functions keep libcurl's own names without the "curl_" prefix.

#include <curl/curl.h>

#include <string>

namespace engine {

#define AW_CURL_FUNCTIONS(X)                                                                                  \
  X(global_init) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror) X(multi_init) \
  X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_poll) X(multi_info_read)              \
  X(multi_cleanup) X(slist_append) X(slist_free_all)

struct CurlFunctions {
#define AW_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  AW_CURL_FUNCTIONS(AW_CURL_POINTER)
#undef AW_CURL_POINTER
};

// libcurl, loaded and initialised once (thread-safe); nullptr when the system's copy
// cannot be loaded or lacks a function, with the reason in `error`.
const CurlFunctions* Curl(std::string& error);

}  // namespace engine
