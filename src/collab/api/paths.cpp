/*
 * Builds the service's project paths; a nonempty rest must bring its own leading slash.
 */
#include "collab/api/paths.hpp"

#include <fmt/format.h>

namespace vendarilo::collab::api {

std::string project_path(std::string_view id, std::string_view rest) {
    return fmt::format("/api/collab/projects/{}{}", id, rest);
}

}  // namespace vendarilo::collab::api
