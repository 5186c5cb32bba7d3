#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collab/flows/merge_folder.hpp"
#include "collab/state/project_locks.hpp"
#include "collab/store/state.hpp"

namespace vendarilo::collab::flows {

/// "Song (review - Ana).als"
std::string preview_name(const State& state, std::string_view author);

/// The set in the project folder in which a review is listened to.
///
/// Two reviews by one author have the same file, and a review that is opened again finds the old one there. So the
/// file counts only for the merge that last wrote it, which has a mark in its folder.
class Preview {
public:
    static Result<Preview> of(const MergeFolder& merge, const Plan& plan);

    /// Whether the file is there and this merge wrote it.
    bool is_current() const;

    /// Leaves the file with no owner, for the time that it is being written. Gives the merge that was its owner.
    Result<std::optional<MergeFolder>> disown(const HeldProject& held) const;
    Result<> mark_as_written_by(const HeldProject& held, const MergeFolder& owner) const;

    /// Leaves the file alone when it is another review's. A failure is ignored.
    void remove(const HeldProject& held) const;

    Path path() const { return merge_.project_folder / name_; }

    /// For a merge folder that starts afresh.
    static Result<> forget_mark(const HeldProject& held, const MergeFolder& merge);

private:
    Preview(MergeFolder merge, std::string name) : merge_(std::move(merge)), name_(std::move(name)) {}

    Result<std::optional<MergeFolder>> owner() const;

    MergeFolder merge_;
    std::string name_;
};

}  // namespace vendarilo::collab::flows
