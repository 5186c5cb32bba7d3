#include "shell/monitoring/stack_trace.hpp"

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include "base/path.hpp"

namespace vendarilo::monitoring {
namespace {

struct Trace {
    std::array<void*, 64> addresses{};
    int depth = 0;

    /// The address of the `throw`. Those further in belong to the recording itself.
    void* thrower = nullptr;
};

/// Part of the crash handler, and like it outside any object: a `throw` has no way to reach one.
thread_local Trace last_throw;

std::string demangled(const char* name) {
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                               &std::free);
    return readable ? readable.get() : name;
}

Json frame_at(const void* address) {
    Json frame{{"instruction_addr", fmt::format("{}", address)}};
    if (Dl_info place{}; ::dladdr(address, &place) != 0) {
        // The file's folder would name the user.
        frame["package"] = path_text(Path(place.dli_fname).filename());
        frame["image_addr"] = fmt::format("{}", place.dli_fbase);
        if (place.dli_sname) frame["function"] = demangled(place.dli_sname);
    }
    return frame;
}

}  // namespace

Json frames_of_last_throw() {
    auto frames = Json::array();
    for (auto index = last_throw.depth - 1; index >= 0; --index) {
        frames.push_back(frame_at(last_throw.addresses[index]));
        if (last_throw.addresses[index] == last_throw.thrower) break;
    }
    return frames;
}

std::string current_exception_type() {
    const auto* const type = abi::__cxa_current_exception_type();
    return type ? demangled(type->name()) : "unknown";
}

}  // namespace vendarilo::monitoring

/// Every `throw` calls this function of the C++ runtime. Ours notes the stack and hands on to the real one.
extern "C" void __cxxabiv1::__cxa_throw(void* thrown_exception, std::type_info* tinfo, void (*dest)(void*)) {
    auto& trace = vendarilo::monitoring::last_throw;
    trace.thrower = __builtin_return_address(0);
    trace.depth = ::backtrace(trace.addresses.data(), static_cast<int>(trace.addresses.size()));

    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto runtime_throw = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    runtime_throw(thrown_exception, tinfo, dest);
    std::abort();
}
