#include "base/shared_library.hpp"

#include <cstdlib>

#include <dlfcn.h>

#include "base/log.hpp"

namespace vendarilo {
namespace {

[[noreturn]] void missing(const char* file) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): glibc and macOS keep its message for each thread.
    const char* const error = ::dlerror();
    log_line("vendarilo: {} could not be loaded: {}", file, error ? error : "unknown error");
    std::abort();
}

}  // namespace

SharedLibrary::SharedLibrary(const char* file) : file_(file), handle_(::dlopen(file, RTLD_NOW | RTLD_GLOBAL)) {
    if (!handle_) missing(file_);
}

void* SharedLibrary::symbol(const char* name) const {
    // Found as the dynamic linker finds what is linked, so that a library that was loaded ahead still stands in.
    void* const found = ::dlsym(RTLD_DEFAULT, name);
    if (!found) missing(file_);
    return found;
}

}  // namespace vendarilo
