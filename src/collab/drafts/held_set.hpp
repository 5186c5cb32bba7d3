#pragma once

#include "collab/state/collab.hpp"
#include "collab/store/unloaded_set.hpp"

// Which of two sets Live holds, told by what it saved rather than by when it said what.
namespace vendarilo::collab::drafts {

enum class HeldSet {
    /// The set that the application wrote for Live to load.
    Written,
    /// The set that Live had open before.
    Earlier,
    /// What Live saved could have come from either.
    Unknown,
};

/// The marks in the engine's whole answer to a fingerprint. An answer that reports a failure has none.
SetMarks marks_in(const Json& fingerprint);

Result<SetMarks> marks_of(Collab& collab, const Path& set);

/// A save that bears an object id of only one of the two sets comes from that one, and so does one that equals one of
/// them in content or in its ids alone. A save with ids of both, or of neither and equal to neither, tells nothing.
HeldSet which_set_saved(const SetMarks& written, const SetMarks& earlier, const SetMarks& saved);

}  // namespace vendarilo::collab::drafts
