/*
 * Keeps two JSON records in a project's metadata folder: one of a set that Live has yet to load,
 * one of a switch's downloads. Both readers treat a missing file as nothing and an unreadable one
 * as a failure, and hand a record on only when its paths pass `lies_within`. The removers accept a
 * file that is already gone. No lock is taken here, so callers bring the project's own.
 */
#include "collab/store/unloaded_set.hpp"

#include <algorithm>
#include <array>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "base/real_path.hpp"
#include "base/text.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab {
namespace {

Path record_file(const Path& folder) { return meta_dir(folder) / "unloaded-set.json"; }

Path downloads_file(const Path& folder) { return meta_dir(folder) / "switch-downloads.json"; }

/// Where earlier versions of the application kept the record, only for switches, which wrote over the set itself.
Path earlier_record_file(const Path& folder) { return meta_dir(folder) / "unloaded-switch.json"; }

/// Whether the path, relative to the folder, stays inside it however its links lead. Of a file that is not there, the
/// nearest folder above it that is there counts.
bool lies_within(const Path& folder, std::string_view relative) {
    const auto pieces = split(relative, '/');
    // The text is checked before the disk: ".." or an empty piece is refused even where the path
    // would end up inside.
    const bool plain = !relative.empty() && std::ranges::none_of(pieces, [](std::string_view piece) {
        return piece.empty() || piece == "." || piece == "..";
    });
    if (!plain || Path(std::string(relative)).is_absolute()) return false;
    // A file yet to be written cannot be resolved, so the climb stops at the first item that
    // exists, or at the folder itself. For "a/b/c.wav" with only "a" there, "a" is tested, and a
    // link there that leads elsewhere fails the path.
    auto nearest = at(folder, relative);
    while (!link_info(nearest) && nearest.has_parent_path() && nearest != folder) nearest = nearest.parent_path();
    return path_within(folder, nearest).has_value();
}

// The stamp is checked like a path because it names a folder. The views point into `aside`, which
// must stay alive and unchanged while the list is used.
void add_paths(std::vector<std::string_view>& paths, const SetAside& aside) {
    paths.emplace_back(aside.stamp);
    for (const auto& [path, sha256] : aside.files) paths.emplace_back(path);
}

std::optional<std::string> first_outside(const Path& folder, const std::vector<std::string_view>& paths) {
    const auto outside = std::ranges::find_if(paths, [&](std::string_view path) { return !lies_within(folder, path); });
    if (outside == paths.end()) return std::nullopt;
    return std::string(*outside);
}

/// The first path of the record that leads out of the project folder.
std::optional<std::string> path_outside(const Path& folder, const UnloadedSet& record) {
    // The state's set name is included because `LocalCopy::set` joins it to the folder unchecked.
    // An empty set name or stamp fails as well, since `lies_within` refuses empty text.
    std::vector<std::string_view> paths{record.set, record.state.set_name, record.stamp};
    if (record.draft) paths.emplace_back(*record.draft);
    for (const auto& merge : record.merges) paths.emplace_back(merge);
    for (const auto& [path, sha256] : record.replaced) paths.emplace_back(path);
    for (const auto& aside : record.set_aside) add_paths(paths, aside);
    return first_outside(folder, paths);
}

Failure<std::string> refused(const Path& file, const std::string& outside) {
    return fail("Vendarilo will not act on {}: it names a file outside the project, {}", path_text(file), outside);
}

}  // namespace

Result<std::optional<UnloadedSet>> read_unloaded_set(const Path& folder) {
    // The earlier file is tried only when the current one is missing; a current one that is
    // damaged ends the read with a failure.
    for (const auto& file : {record_file(folder), earlier_record_file(folder)}) {
        auto record = read_json<UnloadedSet>(file);
        if (!record && record.error().kind == ReadError::Kind::Missing) continue;
        if (!record) return fail(record.error());
        // Records of earlier versions name no file, as their switches wrote over the set itself.
        // This has to come before the path check, which refuses an empty path.
        if (record->set.empty()) record->set = record->state.set_name;
        if (const auto outside = path_outside(folder, *record)) return refused(file, *outside);
        if (!record->replaced.empty()) {
            // The old flat list becomes the first item of `set_aside`, under the record's own
            // stamp, so callers need only one form. If `replaced` were kept, writing the record
            // and reading it again would list the files twice.
            record->set_aside.insert(record->set_aside.begin(), {record->stamp, std::move(record->replaced)});
            record->replaced.clear();
        }
        return std::optional(std::move(*record));
    }
    return std::nullopt;
}

Result<> write_unloaded_set(const Path& folder, const UnloadedSet& record) {
    // Only the current name is written. A file under the earlier name stays until
    // `remove_unloaded_set`, and the reader passes over it meanwhile.
    return write_json(record_file(folder), record);
}

bool remove_unloaded_set(const Path& folder) {
    bool gone = true;
    // Both names are tried even if the first fails, because an earlier file left alone would be
    // read as a live record.
    for (const auto& file : {record_file(folder), earlier_record_file(folder)}) {
        if (const auto removed = remove_item(file); !removed && !removed.error().missing()) {
            log_line("[collab] could not remove {}: {}", path_text(file), removed.error().message);
            gone = false;
        }
    }
    return gone;
}

Result<std::optional<SwitchDownloads>> read_switch_downloads(const Path& folder) {
    const auto file = downloads_file(folder);
    auto record = read_json<SwitchDownloads>(file);
    if (!record && record.error().kind == ReadError::Kind::Missing) return std::nullopt;
    if (!record) return fail(record.error());
    std::vector<std::string_view> paths;
    // `from` is left out of the check, as it names a version and not a file.
    add_paths(paths, record->set_aside);
    if (const auto outside = first_outside(folder, paths)) return refused(file, *outside);
    return std::optional(std::move(*record));
}

Result<> write_switch_downloads(const Path& folder, const SwitchDownloads& record) {
    return write_json(downloads_file(folder), record);
}

void remove_switch_downloads(const Path& folder) {
    const auto file = downloads_file(folder);
    if (const auto removed = remove_item(file); !removed && !removed.error().missing()) {
        log_line("[collab] could not remove {}: {}", path_text(file), removed.error().message);
    }
}

}  // namespace vendarilo::collab
