#pragma once
// The libcurl functions the HTTP client calls, looked up in libcurl.so.4 when the first request
// needs them, so that runs that never go online do not load libcurl and the ~20 libraries it
// brings (TLS, HTTP/2, Kerberos, LDAP ...). The types and constants still come from its header.

#include "engine/core/RuntimeLibrary.h"

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    static constexpr const char* kFileName = "libcurl.so.4";

    // The process's table, opened by the first call; null with the reason (naming the library)
    // in `error` when libcurl cannot be opened or lacks a function.
    static const CurlLibrary* get(std::string& error);
    // Looks up every function below; false with the first one missing.
    bool bind(const RuntimeLibrary& library, std::string& error);

    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
};

}  // namespace engine
