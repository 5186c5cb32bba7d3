#include "collab/state/frozen_set.hpp"

#include "collab/state/collab.hpp"
#include "collab/store/paths.hpp"

namespace vendarilo::collab {
namespace {

std::optional<FrozenSet> as_it_is_now(const Path& set) {
    const auto stamp = transfer::stamp_of(set);
    if (!stamp) return std::nullopt;
    return FrozenSet{path_key(set), *stamp};
}

}  // namespace

void note_frozen(Collab& collab, const Path& set) { collab.FROZEN.exchange(as_it_is_now(set)); }

bool frozen_in_file(const Collab& collab, const Path& set) {
    const auto frozen = collab.FROZEN.copy();
    return frozen && frozen == as_it_is_now(set);
}

}  // namespace vendarilo::collab
