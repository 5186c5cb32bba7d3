/*
 * Prepares the folders that merges work in, downloads versions into them, and words the outcome of
 * a merge for the user. Merge folders and comparison copies share one directory: the first are
 * named by the merge's id, the second by a prefix and the version's id. Failed requests and
 * downloads go back to the caller, while failed removals are ignored.
 */
#include "collab/flows/merge_folder.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/requests.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/ids.hpp"

namespace vendarilo::collab::flows {
namespace {

// A folder that cannot be listed counts as empty. The prefix must stay the one that `version_set`
// writes, since merge folders lie beside these copies and must survive.
void remove_compare_copies(const Path& folder) {
    for (const auto& entry : folder_items(merges_dir(folder)).value_or(std::vector<Path>())) {
        if (entry.filename().native().starts_with("compare-")) std::ignore = remove_item(entry);
    }
}

}  // namespace

Path merge_dir(const Path& folder, std::string_view id) { return merges_dir(folder) / id; }

Result<> MergeFolder::create() const { return ensure_folder(path()); }

void MergeFolder::remove() const { std::ignore = remove_tree(path()); }

Result<std::string> merge_base(const Api& api, const std::string& project_id, const std::string& a,
                               const std::string& b) {
    const auto query = fmt::format("/merge-base?a={}&b={}", a, b);
    const auto found = TRY(api.get<api::MergeBase>(api::project_path(project_id, query))).version_id;
    if (!found) return fail("These two versions share no history, so they cannot be combined.");
    return *found;
}

Result<api::Download> fetch_version_set(const Api& api, const std::string& project_id, const std::string& version_id,
                                        const Path& to) {
    auto links = TRY(download_links(api, project_id, version_id));
    TRY(fetch_set(api.app(), links, to));
    return links;
}

Result<> fetch_head(const Api& api, const std::string& project_id, const std::string& head_id,
                    const api::Download& links, const MergeFolder& merge) {
    // `links` must belong to `head_id`, or the set and the manifest would describe different
    // versions.
    TRY(fetch_set(api.app(), links, merge.head_set()));
    return write_json(merge.head_manifest(), TRY(version_manifest(api, project_id, head_id)).manifest);
}

Result<Path> version_set(const Api& api, const std::string& project_id, const Path& folder,
                         const std::string& version_id) {
    auto copy = merges_dir(folder) / fmt::format("compare-{}.als", TRY(check_id(version_id)));
    // The id in the name ties the file to its version, so one found here is used without a
    // download. The clearing below must come after this test, or it would delete the very copy
    // asked for.
    if (is_file(copy)) return copy;

    remove_compare_copies(folder);
    TRY(fetch_version_set(api, project_id, version_id, copy));
    return copy;
}

// Compares as text, which is the order of time only while all three share one format. An absent
// time gives false.
bool saw_version(const std::optional<std::string>& when, std::string_view from, std::string_view to) {
    return when && from <= *when && *when <= to;
}

Conflicts conflicts_answer(const MergeFolder& merge, const engine::Merge::NeedsChoice& question) {
    return {.conflicts = question.conflicts, .merge_id = merge.id};
}

std::string merge_failed(const engine::Merge& answer) {
    if (const auto* const releases = answer.as<engine::Merge::VersionMismatch>()) {
        return fmt::format("These sets were saved by different Live releases ({} and {}), so they cannot be combined.",
                           releases->mine, releases->theirs);
    }
    if (const auto* const check = answer.as<engine::Merge::FailedCheck>()) {
        // With no problems to list, the text would end in the space after "changed.", which the
        // trim takes off.
        return std::string(trim_end(fmt::format(
            "The combined set did not pass the safety check, so nothing was changed. {}", join(check->problems, " "))));
    }
    if (const auto* const error = answer.as<engine::Merge::Error>()) {
        return fmt::format("Could not combine the changes: {}", error->message);
    }
    return "Could not combine the changes.";
}

}  // namespace vendarilo::collab::flows
