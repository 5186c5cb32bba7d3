/*
 * Keeps two small notes in the project's metadata folder: the fingerprint from the last pack, and
 * the ids that Live reported with a save. Each is stored with the size and modification time of
 * the set file it describes. Readers compare these with a stamp of the file and give nothing on a
 * mismatch, so an outdated note need not be deleted. Each new note replaces the one before it.
 */
#include "collab/drafts/set_notes.hpp"

#include "base/json_file.hpp"
#include "base/real_path.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::drafts {
namespace {

using transfer::FileStamp;
using transfer::modified_ns;

struct LastPack {
    std::string set;
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;
    std::string fp;

    static auto json_fields() {
        return fields(field("set", &LastPack::set), field("size", &LastPack::size),
                      field("modifiedNs", &LastPack::modified_ns), field("fp", &LastPack::fp));
    }
};

// Holds no set name, unlike `LastPack`, so size and time alone tie the ids to a file.
struct LiveIds {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;
    Json uids;

    static auto json_fields() {
        return fields(field("size", &LiveIds::size), field("modified_ns", &LiveIds::modified_ns),
                      field("uids", &LiveIds::uids));
    }
};

template <class Note>
bool is_about(const Note& note, FileStamp set_stamp) {
    // Both must match: a save that leaves the size the same still ends the note through its new
    // time.
    return note.size == set_stamp.size && note.modified_ns == modified_ns(set_stamp);
}

Path live_ids_file(const Path& folder) { return meta_dir(folder) / "live-ids.json"; }

}  // namespace

std::string name_in(const Path& folder, const Path& set) {
    const auto inside = path_within(folder, set);
    // `known_fp` compares names as plain text, so separators are made uniform: "Sets\Live.als"
    // within the folder becomes "Sets/Live.als".
    return inside ? replace_all(path_text(*inside), "\\", "/") : path_text(set);
}

Path last_pack_file(const Path& folder) { return meta_dir(folder) / "last-pack.json"; }

void note_pack(const Path& folder, const Path& set, FileStamp set_stamp, const std::string& fp) {
    // Because the stamp is from before the packing, a save that lands during it leaves the file
    // with another stamp, and the fingerprint is not taken for the newer content.
    std::ignore =
        write_json(last_pack_file(folder), LastPack{name_in(folder, set), set_stamp.size, modified_ns(set_stamp), fp});
}

std::optional<std::string> known_fp(const Path& folder, const Path& set) {
    const auto last = read_json<LastPack>(last_pack_file(folder));
    const auto set_stamp = transfer::file_stamp(set);
    if (!last || !set_stamp || last->set != name_in(folder, set) || !is_about(*last, *set_stamp)) return std::nullopt;
    return last->fp;
}

void note_live_ids(const Path& folder, FileStamp set_stamp, const Json& uids) {
    std::ignore = write_json(live_ids_file(folder), LiveIds{set_stamp.size, modified_ns(set_stamp), uids});
}

std::optional<Json> reported_ids(const Path& folder, FileStamp set_stamp) {
    auto ids = read_json<LiveIds>(live_ids_file(folder));
    if (!ids || !is_about(*ids, set_stamp)) return std::nullopt;
    return std::move(ids->uids);
}

std::optional<Json> live_ids(const Path& folder, FileStamp set_stamp, std::size_t track_count) {
    const auto uids = reported_ids(folder, set_stamp);
    if (!uids) return std::nullopt;

    const auto& tracks = member(*uids, "tracks");
    const auto& returns = member(*uids, "returns");
    // Returns count as tracks here: 8 tracks and 2 returns fit a `track_count` of 10, while with
    // 11 no ids are given at all, rather than an incomplete list.
    if (!tracks.is_array() || !returns.is_array() || tracks.size() + returns.size() != track_count) return std::nullopt;
    return uids;
}

}  // namespace vendarilo::collab::drafts
