/*
 * Takes up a merge that stopped at conflicts: checks the choices, stores them in the merge folder
 * and runs the merge again with them. The plan saved in that folder decides whether the review
 * flow or the get-changes flow does the run.
 */
#include "collab/flows/resolve.hpp"

#include <algorithm>

#include "base/json_file.hpp"
#include "base/variant.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/local.hpp"
#include "collab/flows/reviews.hpp"
#include "collab/store/ids.hpp"

namespace vendarilo::collab::flows {
namespace {

constexpr std::size_t most_choices = 10'000;

// An empty object passes. An array, a choice that is a number, or 10,001 choices do not.
bool are_valid(const Json& choices) {
    return choices.is_object() && choices.size() <= most_choices &&
           std::all_of(choices.begin(), choices.end(), [](const Json& choice) { return choice.is_string(); });
}

}  // namespace

Result<ResolveAnswer> resolve(Collab& collab, const std::string& project_id, const std::string& merge_id,
                              const Json& choices) {
    TRY(check_id(merge_id));
    if (!are_valid(choices)) return fail("The answers are not valid.");
    const auto folder = TRY(writable(collab, project_id)).folder;
    const auto api = TRY(Api::from_sign_in(collab.app));
    const auto held = TRY(collab.project_lock(project_id, folder));

    const MergeFolder merge{held, merge_id};
    // Read under the project's lock, so that no other flow that takes the lock can remove the
    // folder between here and the merge.
    const auto plan = read_json<Plan>(merge.plan_file());
    if (!plan) return fail("These changes are no longer waiting for answers. Get changes again.");
    TRY(write_json(merge.choices_file(), choices));
    if (plan->kind == Plan::for_review) {
        return widened<ResolveAnswer>(TRY(run_review_merge(collab, merge, *plan, MergeFolder::Answers::Given)));
    }
    return widened<ResolveAnswer>(TRY(run_get_changes_merge(collab, merge, api, *plan, MergeFolder::Answers::Given)));
}

}  // namespace vendarilo::collab::flows
