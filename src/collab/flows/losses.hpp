#pragma once

#include <string>
#include <vector>

#include "collab/engine/answers.hpp"
#include "collab/flows/share.hpp"
#include "collab/service/api.hpp"

// Comparing a draft with the head before it takes the head's place. The caller holds the project's lock.
namespace vendarilo::collab::flows {

/// The set that a share would post: the draft, with whatever could be carried over from the head.
struct OwnerData {
    Path set;
    engine::Manifest manifest;

    /// What the head has and this set still lacks.
    std::vector<engine::Lost> lost;

    std::vector<engine::Lost> carried;

    /// To be remembered once the set is the copy's base, since the local set stays without the carried data.
    std::vector<Json> stale;

    /// Carrying has left no difference from the head.
    bool same = false;
};

/// The draft as it is, with no loss known.
OwnerData plain_draft(const Took& took);

/// Fails only when the two cannot be compared. If carrying fails, all that it might have saved counts as lost.
Result<OwnerData> compare_with_head(Collab& collab, const Api& api, const LocalCopy& copy, const api::Head& head,
                                    const Took& took);

/// The note of a version that is kept beside the head, naming the first of the things that it lacks.
std::string kept_note(std::int64_t head_number, const std::vector<engine::Lost>& lost);

}  // namespace vendarilo::collab::flows
