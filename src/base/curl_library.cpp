/*
 * Loads libcurl at run time and fills a table with the addresses of its functions, which callers
 * then use in place of the linked names. The table is built and libcurl's global setup is run
 * inside the initialiser of one static, so a caller that holds the table also has a library that
 * is ready.
 */
#include "base/curl_library.hpp"

#include <cstdlib>

#include "base/http.hpp"
#include "base/log.hpp"
#include "base/posix.hpp"
#include "base/shared_library.hpp"

namespace vendarilo {
namespace {

CurlLibrary opened() {
    const SharedLibrary library(curl_library_file());
    CurlLibrary functions{};
    // The field takes its type from the curl header, but the symbol is found by its string. The
    // compiler cannot compare the two, so a new line must name the same function in both places.
    library.resolve(functions.global_init, "curl_global_init");
    library.resolve(functions.easy_init, "curl_easy_init");
    library.resolve(functions.easy_setopt, "curl_easy_setopt");
    library.resolve(functions.easy_getinfo, "curl_easy_getinfo");
    library.resolve(functions.easy_reset, "curl_easy_reset");
    library.resolve(functions.easy_strerror, "curl_easy_strerror");
    library.resolve(functions.easy_cleanup, "curl_easy_cleanup");
    library.resolve(functions.multi_init, "curl_multi_init");
    library.resolve(functions.multi_add_handle, "curl_multi_add_handle");
    library.resolve(functions.multi_remove_handle, "curl_multi_remove_handle");
    library.resolve(functions.multi_perform, "curl_multi_perform");
    library.resolve(functions.multi_poll, "curl_multi_poll");
    library.resolve(functions.multi_info_read, "curl_multi_info_read");
    library.resolve(functions.multi_cleanup, "curl_multi_cleanup");
    library.resolve(functions.slist_append, "curl_slist_append");
    library.resolve(functions.slist_free_all, "curl_slist_free_all");
    library.resolve(functions.url, "curl_url");
    library.resolve(functions.url_set, "curl_url_set");
    library.resolve(functions.url_get, "curl_url_get");
    library.resolve(functions.url_cleanup, "curl_url_cleanup");
    library.resolve(functions.free, "curl_free");

    // Not thread-safe, and so done before anybody else can use the library.
    if (functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log_line("vendarilo: libcurl could not be set up");
        std::abort();
    }
    return functions;
}

}  // namespace

const CurlLibrary& curl() {
    // A local static is initialised once even when several threads arrive together, which keeps
    // global_init to a single call.
    static const CurlLibrary library = opened();
    return library;
}

}  // namespace vendarilo
