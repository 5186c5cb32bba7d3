#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "collab/engine/answers.hpp"
#include "collab/flows/page_answers.hpp"
#include "collab/service/api.hpp"
#include "collab/state/held_project.hpp"

// What the flows that merge or compare sets have in common.
namespace vendarilo::collab::flows {

/// Carries a prepared merge from one call to the next.
struct Plan {
    static constexpr std::string_view for_changes = "get_changes";
    static constexpr std::string_view for_review = "review";

    std::string kind;

    /// The version that both sides came from.
    std::string base_id;
    std::string head_id;
    std::int64_t head_number = 0;
    std::string their_name;

    // For getting changes: the local copy as it was when the merge was prepared.
    std::optional<std::string> state_base;
    std::optional<std::string> mine_id;
    std::optional<std::string> mine_fp;

    // For a review.
    std::optional<std::string> review_id;
    std::optional<std::string> draft_id;
    /// A file name in the project folder.
    std::optional<std::string> preview;
    std::optional<std::string> review_note;

    static auto json_fields() {
        return fields(field("kind", &Plan::kind), field("baseId", &Plan::base_id), field("headId", &Plan::head_id),
                      field("headNumber", &Plan::head_number), field("theirName", &Plan::their_name),
                      field("stateBase", &Plan::state_base), field("mineId", &Plan::mine_id),
                      field("mineFp", &Plan::mine_fp), field("reviewId", &Plan::review_id),
                      field("draftId", &Plan::draft_id), field("preview", &Plan::preview),
                      field("reviewNote", &Plan::review_note));
    }
};

Path merge_dir(const Path& folder, std::string_view id);

/// The folder in which one merge of the held project works, and the files in it.
struct MergeFolder {
    const HeldProject& held;

    /// Has passed `check_id`. A review's merge has the review's id.
    std::string id;

    Path path() const { return merge_dir(held.folder(), id); }

    Path plan_file() const { return path() / "plan.json"; }
    Path choices_file() const { return path() / "choices.json"; }
    Path head_manifest() const { return path() / "head-manifest.json"; }
    Path absent_files() const { return path() / "absent-files.json"; }

    Path base_set() const { return path() / "base.als"; }
    Path head_set() const { return path() / "head.als"; }
    Path mine_set() const { return path() / "mine.als"; }
    Path draft_set() const { return path() / "draft.als"; }
    Path merged_set() const { return path() / "merged.als"; }
    Path accepted_set() const { return path() / "accepted.als"; }

    /// What getting changes makes the copy's set: the head's as it is, or the merge of both sides.
    enum class NewSet { Head, Merged };
    Path new_set(NewSet which) const { return which == NewSet::Head ? head_set() : merged_set(); }

    /// Whether the user's answers to the merge's conflicts wait in its choices file.
    enum class Answers { None, Given };
    std::optional<Path> answers_file(Answers answers) const {
        return answers == Answers::Given ? std::optional(choices_file()) : std::nullopt;
    }

    Result<> create() const;

    /// With all it holds. A failure is ignored.
    void remove() const;
};

/// The id of the newest version that both descend from.
Result<std::string> merge_base(const Api& api, const std::string& project_id, const std::string& a,
                               const std::string& b);

/// Downloads the version's set to that place, and gives the version's links.
Result<api::Download> fetch_version_set(const Api& api, const std::string& project_id, const std::string& version_id,
                                        const Path& to);

/// Downloads the head's set and its manifest into the merge folder.
Result<> fetch_head(const Api& api, const std::string& project_id, const std::string& head_id,
                    const api::Download& links, const MergeFolder& merge);

/// A copy of the version's set to compare with. Only the one that was last asked for is kept.
Result<Path> version_set(const Api& api, const std::string& project_id, const Path& folder,
                         const std::string& version_id);

/// Whether the time lies in the span, ends included. All three are as `iso` gives them.
bool saw_version(const std::optional<std::string>& when, std::string_view from, std::string_view to);

Conflicts conflicts_answer(const MergeFolder& merge, const engine::Merge::NeedsChoice& question);

/// The sentence for a merge that ended in neither a set nor conflicts.
std::string merge_failed(const engine::Merge& answer);

}  // namespace vendarilo::collab::flows
