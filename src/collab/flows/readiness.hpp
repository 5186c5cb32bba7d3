#pragma once

#include <string>
#include <vector>

#include "collab/engine/manifest.hpp"
#include "collab/state/collab.hpp"

namespace vendarilo::collab::flows {

/// What stands between this computer and playing a version, as sentences for the user.
struct Readiness {
    std::vector<std::string> blockers;

    /// The user may go ahead in spite of these.
    std::vector<std::string> warnings;
};

/// Compares the running Live, the Packs and the plug-ins with what the version needs. A check that cannot be made
/// becomes a warning.
Readiness check_readiness(Collab& collab, const engine::Live& saved_with, const Json& manifest);

}  // namespace vendarilo::collab::flows
