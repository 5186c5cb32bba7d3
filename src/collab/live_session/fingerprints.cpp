/*
 * Gets fingerprints of sets from the engine and compares them at two levels: content alone, or
 * content together with object ids.
 */
#include "collab/live_session/fingerprints.hpp"

#include "base/files.hpp"
#include "base/json_record.hpp"
#include "collab/engine/answers.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::live_session {
namespace {

// The first test keeps two failed answers from counting as equal, since two empty optionals
// compare equal.
bool same_content(const Json& one, const Json& other) { return set_fp(one) && set_fp(one) == set_fp(other); }

}  // namespace

Result<Json> fingerprint_raw(Collab& collab, const Path& set) {
    return collab.engine.run_raw({"fingerprint", path_text(set)});
}

std::optional<std::string> set_fp(const Json& fingerprint) {
    auto read = from_json<engine::Fingerprint>(fingerprint);
    if (!read) return std::nullopt;
    return std::move(read->set_fp);
}

Result<Json> uids_of(const Json& fingerprint) {
    const auto& uids = member(fingerprint, "uids");
    // All three lists are checked here, so an engine that leaves one out gives a clear message
    // before the ids are used.
    for (const auto* const kind : {"tracks", "returns", "scenes"}) {
        if (!member(uids, kind).is_array()) {
            return fail("This Vendarilo engine is too old for live work. Update Vendarilo.");
        }
    }
    return uids;
}

Result<bool> is_base(Collab& collab, const Path& folder, const Json& fingerprint) {
    const auto base = base_set_file(folder);
    // Without a base file the set counts as changed, not as an error.
    if (!is_file(base)) return false;
    return same_content(TRY(fingerprint_raw(collab, base)), fingerprint);
}

Result<bool> interchangeable(const Json& one, const Json& other) {
    // Content comes first, so sets that differ give false even when their ids are missing.
    if (!same_content(one, other)) return false;
    const Json ids = TRY(uids_of(one));
    return ids == TRY(uids_of(other));
}

}  // namespace vendarilo::collab::live_session
