#pragma once

#include <functional>
#include <string_view>

namespace vendarilo {

/// Told of an exception that nothing handled: where it escaped from, and what it said. It runs on the thread that
/// threw.
using CrashHandler = std::function<void(std::string_view where, std::string_view what)>;

/// Replaces the process's one crash handler and gives back the one before.
CrashHandler set_crash_handler(CrashHandler handler);

/// The catch at the top of every thread and command. An exception is a bug: it is logged and handed to the crash
/// handler, and the answer is false.
bool run_catching(std::string_view where, const std::function<void()>& work);

}  // namespace vendarilo
