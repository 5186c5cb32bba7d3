#pragma once

#include <map>
#include <string>
#include <vector>

#include "standins/engine/toy_set.hpp"

namespace vendarilo::standin {

/// One line for each track that differs, such as "added Keys".
std::vector<std::string> changes_between(const ToySet& before, const ToySet& after);

/// By track name: "mine" or "theirs".
using Choices = std::map<std::string, std::string>;

struct ToyMerge {
    ToySet set;

    /// What came in from their side.
    std::vector<std::string> changes;

    /// The tracks that both sides changed in different ways and that no choice settles. With any, `set` is of no use.
    std::vector<std::string> conflicts;
};

/// Each track comes from the side that changed it. Mine keep their order, and their new ones follow.
ToyMerge merge_tracks(const ToySet& base, const ToySet& mine, const ToySet& theirs, const Choices& choices);

}  // namespace vendarilo::standin
