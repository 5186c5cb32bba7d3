#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/child.hpp"
#include "base/path.hpp"

namespace vendarilo {

/// How this process was started. The core reads these from here and never from the process itself, so that one test
/// can hold several computers.
struct Launch {
    IoResult<Path> executable;

    /// Without the program's own name.
    std::vector<std::string> arguments;

    Environment environment;

    static Launch of_this_process(int argc, char** argv);

    std::optional<std::string> variable(std::string_view name) const;
};

/// A program that lies in `folder`. Unless the name is `plain`, it gets the ending ".exe".
Path sidecar_path_named(const Path& folder, std::string_view name, bool plain);

}  // namespace vendarilo
