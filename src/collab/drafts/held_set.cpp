/*
 * Tells two sets apart by a content fingerprint and by the ids of their tracks, returns and
 * scenes. The marks come from the engine's answer, and the comparison goes from the content to ids
 * that one set alone has, then to the ids as a whole.
 */
#include "collab/drafts/held_set.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace vendarilo::collab::drafts {
namespace {

constexpr std::array<std::string_view, 3> id_kinds{"tracks", "returns", "scenes"};

/// Each id with its kind, since a track and a scene may share a number.
std::set<std::string> ids_of(const Json& uids) {
    std::set<std::string> ids;
    for (const auto kind : id_kinds) {
        for (const auto& id : elements(member(uids, kind))) ids.insert(fmt::format("{} {}", kind, json_text(id)));
    }
    return ids;
}

bool bears_any_of(const std::set<std::string>& ids, const std::set<std::string>& own,
                  const std::set<std::string>& other) {
    return std::ranges::any_of(ids, [&](const std::string& id) { return own.contains(id) && !other.contains(id); });
}

bool has_ids(const Json& uids) {
    // An empty list counts as known ids, a missing one does not.
    return std::ranges::all_of(id_kinds, [&](std::string_view kind) { return member(uids, kind).is_array(); });
}

}  // namespace

SetMarks marks_in(const Json& fingerprint) {
    const auto& uids = member(fingerprint, "uids");
    return {.fp = text_of(member(fingerprint, "set_fp")), .uids = has_ids(uids) ? uids : Json()};
}

Result<SetMarks> marks_of(Collab& collab, const Path& set) {
    return marks_in(TRY(collab.engine.run_raw({"fingerprint", path_text(set)})));
}

HeldSet which_set_saved(const SetMarks& written, const SetMarks& earlier, const SetMarks& saved) {
    // Two absent fingerprints would compare equal, so the save must have one.
    if (saved.fp && saved.fp == written.fp) return HeldSet::Written;
    if (saved.fp && saved.fp == earlier.fp) return HeldSet::Earlier;
    if (!has_ids(saved.uids) || !has_ids(written.uids) || !has_ids(earlier.uids)) return HeldSet::Unknown;

    const auto ids = ids_of(saved.uids);
    const auto of_written = ids_of(written.uids);
    const auto of_earlier = ids_of(earlier.uids);
    // With written tracks 1 and 2, earlier 1 and 3, and saved 1, 2 and 5, only track 2 decides:
    // the save is the written set's.
    const bool from_written = bears_any_of(ids, of_written, of_earlier);
    const bool from_earlier = bears_any_of(ids, of_earlier, of_written);
    if (from_written != from_earlier) return from_written ? HeldSet::Written : HeldSet::Earlier;
    if (from_written) return HeldSet::Unknown;

    // Here each saved id is in both sets or in neither. With written track 1, earlier 1 and 2, and
    // saved 1, equality still tells the written set.
    if (ids == of_written && ids != of_earlier) return HeldSet::Written;
    if (ids == of_earlier && ids != of_written) return HeldSet::Earlier;
    return HeldSet::Unknown;
}

}  // namespace vendarilo::collab::drafts
