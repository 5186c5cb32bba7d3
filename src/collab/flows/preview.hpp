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

/// The set in the held project's folder in which a review is listened to. It lives no longer than the lock.
///
/// Two reviews by one author have the same file, and a review that is opened again finds the old one there. So the
/// file counts only for the merge that last wrote it, which has a mark in its folder.
class Preview {
public:
    /// For the merge with that id.
    static Result<Preview> of(const HeldProject& held, const std::string& merge_id, const Plan& plan);
    static Result<Preview> of(const HeldProject&& held, const std::string& merge_id, const Plan& plan) = delete;

    /// Whether the file is there and this merge wrote it.
    bool is_current() const;

    /// Leaves the file with no owner, for the time that it is being written. Gives the id of the merge that was its
    /// owner.
    Result<std::optional<std::string>> disown() const;
    Result<> mark_as_written_by(const std::string& merge_id) const;

    /// Leaves the file alone when it is another review's. A failure is ignored.
    void remove() const;

    Path path() const { return held_.folder() / name_; }

    /// For a merge folder that starts afresh.
    static Result<> forget_mark(const HeldProject& held, const std::string& merge_id);

private:
    Preview(const HeldProject& held, std::string merge_id, std::string name)
        : held_(held), merge_id_(std::move(merge_id)), name_(std::move(name)) {}

    Result<std::optional<std::string>> owner() const;

    const HeldProject& held_;
    std::string merge_id_;
    std::string name_;
};

}  // namespace vendarilo::collab::flows
