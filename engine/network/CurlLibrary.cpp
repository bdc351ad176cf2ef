/*
 * Fills a table of libcurl function pointers by name at run time, and hands out the table or null
 * with a reason.
 */
#include "engine/network/CurlLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::get(std::string& error) {
    return openOnce<CurlLibrary>(error);
}

// The chain stops at the first lookup that fails, leaving the members after it null, so a table
// whose bind returned false must not be called through. A function added to the table needs its
// own lookup here, under the exact name libcurl exports.
bool CurlLibrary::bind(const RuntimeLibrary& library, std::string& error) {
    return library.bind(globalInit, "curl_global_init", error) && library.bind(easyInit, "curl_easy_init", error) &&
           library.bind(easyCleanup, "curl_easy_cleanup", error) &&
           library.bind(easySetopt, "curl_easy_setopt", error) &&
           library.bind(easyGetinfo, "curl_easy_getinfo", error) &&
           library.bind(easyStrerror, "curl_easy_strerror", error) &&
           library.bind(slistAppend, "curl_slist_append", error) &&
           library.bind(slistFreeAll, "curl_slist_free_all", error) &&
           library.bind(multiInit, "curl_multi_init", error) &&
           library.bind(multiCleanup, "curl_multi_cleanup", error) &&
           library.bind(multiAddHandle, "curl_multi_add_handle", error) &&
           library.bind(multiRemoveHandle, "curl_multi_remove_handle", error) &&
           library.bind(multiPerform, "curl_multi_perform", error) &&
           library.bind(multiInfoRead, "curl_multi_info_read", error) &&
           library.bind(multiPoll, "curl_multi_poll", error) && library.bind(multiWakeup, "curl_multi_wakeup", error);
}

}  // namespace engine
