/*
 * Turns an exception that escapes a piece of work into a log line, a call of the process-wide
 * handler and a false result. The handler sits behind a mutex, so it can be replaced while other
 * threads run work.
 */
#include "base/crash.hpp"

#include <exception>

#include "base/guarded.hpp"
#include "base/log.hpp"

namespace vendarilo {
namespace {

Guarded<CrashHandler>& crash_handler() {
    // Never destroyed: a thread may still throw while the process exits.
    static auto* const handler = new Guarded<CrashHandler>;
    return *handler;
}

void report(std::string_view where, std::string_view what) {
    log_line("vendarilo: {} failed unexpectedly: {}", where, what);
    // The handler is copied out and called without the mutex held, so it may itself call
    // set_crash_handler. An empty one is skipped.
    if (const auto handler = crash_handler().copy()) handler(where, what);
}

}  // namespace

CrashHandler set_crash_handler(CrashHandler handler) { return crash_handler().exchange(std::move(handler)); }

bool run_catching(std::string_view where, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        report(where, error.what());
    } catch (...) {
        report(where, "unknown exception");
    }
    return false;
}

}  // namespace vendarilo
