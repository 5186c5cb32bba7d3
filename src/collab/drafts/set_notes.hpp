#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/path.hpp"
#include "collab/transfer/local_files.hpp"

// What is remembered about the set file. Each note holds only while the file is unchanged, and a note that cannot be
// written costs nothing but time or detail.
namespace vendarilo::collab::drafts {

/// The set's path relative to the folder, or all of it when the set lies elsewhere.
std::string name_in(const Path& folder, const Path& set);

Path last_pack_file(const Path& folder);

/// `set_stamp` is the one that the set had before it was packed.
void note_pack(const Path& folder, const Path& set, transfer::FileStamp set_stamp, const std::string& fp);

/// The fingerprint of the set's packed copy, if the file is unchanged since it was last packed.
std::optional<std::string> known_fp(const Path& folder, const Path& set);

/// The ids that Live reported with the save that left the file with this file stamp.
void note_live_ids(const Path& folder, transfer::FileStamp set_stamp, const Json& uids);

/// Those ids, if they belong to that very save.
std::optional<Json> reported_ids(const Path& folder, transfer::FileStamp set_stamp);

/// Those ids, if they belong to that very save and there is one for each of the set's tracks.
std::optional<Json> live_ids(const Path& folder, transfer::FileStamp set_stamp, std::size_t track_count);

}  // namespace vendarilo::collab::drafts
