#include "standins/engine/engine_control.hpp"

#include <fcntl.h>

#include "base/atomic_file.hpp"
#include "base/file.hpp"
#include "base/files.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::string_view plugins_file = "missing-plugins";
constexpr std::string_view packs_file = "missing-packs";
constexpr std::string_view calls_file = "engine.calls";
constexpr std::string_view fault_file = "engine.fails";

std::vector<std::string> lines_of(const Path& path) {
    const auto text = read_file(path).value_or("");
    std::vector<std::string> lines;
    for (const auto line : split(text, '\n')) {
        // Each noted call ends in a newline, so the empty piece behind the last one must not count
        // as a call.
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

Result<> EngineControl::set_missing_plugins(const std::vector<std::string>& names) const {
    return write_atomic(folder_ / plugins_file, join(names, "\n"));
}

Result<> EngineControl::set_missing_packs(const std::vector<std::string>& names) const {
    return write_atomic(folder_ / packs_file, join(names, "\n"));
}

std::vector<std::string> EngineControl::missing_plugins() const { return lines_of(folder_ / plugins_file); }

std::vector<std::string> EngineControl::missing_packs() const { return lines_of(folder_ / packs_file); }

Result<> EngineControl::watch() const { return fail_command(""); }

std::vector<std::string> EngineControl::calls() const { return lines_of(folder_ / calls_file); }

// A number and a command word share the one fault file, so setting either replaces the other.
Result<> EngineControl::fail_call(std::size_t number) const { return fail_command(std::to_string(number)); }

Result<> EngineControl::fail_command(const std::string& command) const {
    // Writing the log creates it, which switches noting on, and emptying it makes the count start
    // again at 1.
    TRY(write_atomic(folder_ / calls_file, ""));
    return write_atomic(folder_ / fault_file, command);
}

Result<> EngineControl::admit(const std::string& command) const {
    // Without O_CREAT the open fails when there is no log. The engine is then not being watched,
    // and the call is admitted unnoted.
    const auto log = File::open_with(folder_ / calls_file, O_WRONLY | O_APPEND);
    if (!log) return {};
    TRY(log->write_all(command + '\n'));

    const auto fault = read_file(folder_ / fault_file).value_or("");
    // The call is already in the log, so the count includes it: with "3" as the fault, the third
    // call finds three lines and fails, and the fourth passes. A command word matches every time.
    if (fault == command || fault == std::to_string(calls().size())) return fail("it was told to fail");
    return {};
}

}  // namespace vendarilo::standin
