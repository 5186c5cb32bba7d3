/*
 * Recognises a set file by its path key and file stamp together.
 */
#include "collab/state/frozen_set.hpp"

#include "collab/state/collab.hpp"
#include "collab/store/paths.hpp"

namespace vendarilo::collab {
namespace {

std::optional<FrozenSet> as_it_is_now(const Path& set) {
    const auto set_stamp = transfer::file_stamp(set);
    if (!set_stamp) return std::nullopt;
    return FrozenSet{path_key(set), *set_stamp};
}

}  // namespace

void note_frozen(Collab& collab, const Path& set) { collab.FROZEN.exchange(as_it_is_now(set)); }

bool frozen_in_file(const Collab& collab, const Path& set) {
    const auto frozen = collab.FROZEN.copy();
    // The first test matters when nothing is remembered and the file is missing: two empty values
    // are equal, and would pass for a match.
    return frozen && frozen == as_it_is_now(set);
}

}  // namespace vendarilo::collab
