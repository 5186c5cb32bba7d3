#include "base/curl_library.hpp"

#include <cstdlib>

#include <dlfcn.h>

#include "base/http.hpp"
#include "base/log.hpp"
#include "base/posix.hpp"

namespace vendarilo {
namespace {

[[noreturn]] void missing(const char* what) {
    log_line("vendarilo: libcurl could not be loaded: {}", what ? what : "unknown error");
    std::abort();
}

template <class Function>
void resolve(void* library, Function& into, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives every symbol as a data pointer.
    into = reinterpret_cast<Function>(::dlsym(library, name));
    if (!into) missing(::dlerror());
}

CurlLibrary opened() {
    // Kept open for the life of the process: requests may be under way on any thread until it ends.
    void* const library = ::dlopen(curl_library_file(), RTLD_NOW | RTLD_LOCAL);
    if (!library) missing(::dlerror());

    CurlLibrary functions{};
    resolve(library, functions.global_init, "curl_global_init");
    resolve(library, functions.easy_init, "curl_easy_init");
    resolve(library, functions.easy_setopt, "curl_easy_setopt");
    resolve(library, functions.easy_getinfo, "curl_easy_getinfo");
    resolve(library, functions.easy_reset, "curl_easy_reset");
    resolve(library, functions.easy_strerror, "curl_easy_strerror");
    resolve(library, functions.easy_cleanup, "curl_easy_cleanup");
    resolve(library, functions.multi_init, "curl_multi_init");
    resolve(library, functions.multi_add_handle, "curl_multi_add_handle");
    resolve(library, functions.multi_remove_handle, "curl_multi_remove_handle");
    resolve(library, functions.multi_perform, "curl_multi_perform");
    resolve(library, functions.multi_poll, "curl_multi_poll");
    resolve(library, functions.multi_info_read, "curl_multi_info_read");
    resolve(library, functions.multi_cleanup, "curl_multi_cleanup");
    resolve(library, functions.slist_append, "curl_slist_append");
    resolve(library, functions.slist_free_all, "curl_slist_free_all");
    resolve(library, functions.url, "curl_url");
    resolve(library, functions.url_set, "curl_url_set");
    resolve(library, functions.url_get, "curl_url_get");
    resolve(library, functions.url_cleanup, "curl_url_cleanup");
    resolve(library, functions.free, "curl_free");

    // Not thread-safe, and so done before anybody else can use the library.
    if (functions.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) missing("it could not be set up");
    return functions;
}

}  // namespace

const CurlLibrary& curl() {
    static const CurlLibrary library = opened();
    return library;
}

void load_curl_library() { curl(); }

}  // namespace vendarilo
