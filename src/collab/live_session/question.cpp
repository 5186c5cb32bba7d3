/*
 * Works out what to ask the user before a version replaces the local set, and puts a copy of that
 * set aside under a free name. The question rests on a comparison with the downloaded version;
 * when both are interchangeable there is nothing to ask.
 */
#include "collab/live_session/question.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "collab/flows/merge_folder.hpp"
#include "collab/live_session/fingerprints.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::live_session {
namespace {

struct Comparison {
    bool equal = false;

    /// What the local set has and the version lacks.
    std::vector<engine::Lost> lost;
};

Result<Comparison> compare(Collab& collab, const Api& api, const LocalCopy& copy, const std::string& version_id,
                           const Json& fingerprint) {
    const auto& folder = copy.folder;
    const auto version = TRY(flows::version_set(api, copy.state.project_id, folder, version_id));
    // Equal content under other object ids is not enough here, and goes on to the comparison of
    // losses.
    if (TRY(interchangeable(fingerprint, TRY(fingerprint_raw(collab, version))))) return Comparison{.equal = true};

    // The version stands as `mine` and the local set as `theirs`, because the losses wanted are
    // those of the local set. Swapping them would turn the question round.
    const engine::Sides sides{.base = base_set_file(folder), .mine = version, .theirs = copy.set()};
    return Comparison{.lost = TRY(collab.engine.losses(sides, merges_dir(folder), {}, {})).lost};
}

/// "2024-05-17 21.30", in UTC.
std::string minute_of(WallTime time) { return replace_all(replace_all(iso(time).substr(0, 16), "T", " "), ":", "."); }

}  // namespace

std::optional<NeedsSwitch> question(Collab& collab, const Api& api, const LocalCopy& copy,
                                    const StartPoint::Version& start, const Json& fingerprint, const Offer& offer) {
    const auto compared = compare(collab, api, copy, start.version_id, fingerprint);
    if (compared && compared->equal) return std::nullopt;
    // A failed comparison does not drop the question: the user is still asked, with `lost` left
    // absent.
    if (!compared) log_line("[live] could not compare the set with version {}: {}", start.number, compared.error());

    SwitchQuestion details{.can_keep = offer.can_keep, .copies = offer.copies, .number = start.number};
    if (compared) details.lost = {{compared->lost}};
    return NeedsSwitch{details};
}

Result<std::string> keep_copy(const App& app, const Path& set) {
    // Read once, so each name tried carries the same minute. For "Song.als" the first is "Song (my
    // copy 2024-05-17 21.30).als"; if that is taken, the next ends in "21.30 2).als".
    const auto minute = minute_of(app.clock.wall_time());
    for (int number = 1;; ++number) {
        const auto suffix = number == 1 ? "" : fmt::format(" {}", number);
        auto name = fitted_name(path_text(set.stem()), fmt::format(" (my copy {}{}).als", minute, suffix));
        const auto beside = set.parent_path() / name;
        if (link_info(beside)) continue;
        // A failed copy is returned as an error, which stops the join before the set is replaced.
        TRY(copy_atomic(set, beside));
        return name;
    }
}

}  // namespace vendarilo::collab::live_session
