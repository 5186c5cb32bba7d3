/*
 * Takes a snapshot of how the process was started, and answers lookups from that snapshot.
 */
#include "host/launch.hpp"

#include <algorithm>

#include "base/posix.hpp"

namespace vendarilo {

Launch Launch::of_this_process(int argc, char** argv) {
    // With an argc of 0 the range is empty, instead of starting past its own end.
    return {executable_path(), {argv + std::min(argc, 1), argv + argc}, process_environment()};
}

std::optional<std::string> Launch::variable(std::string_view name) const {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

Path sidecar_path_named(const Path& folder, std::string_view name, bool plain) {
    return with_ending(folder / name, plain ? "" : ".exe");
}

}  // namespace vendarilo
