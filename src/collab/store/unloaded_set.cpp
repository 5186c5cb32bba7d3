#include "collab/store/unloaded_set.hpp"

#include <array>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab {
namespace {

Path record_file(const Path& folder) { return meta_dir(folder) / "unloaded-set.json"; }

/// Where earlier versions of the application kept the record, only for switches, which wrote over the set itself.
Path earlier_record_file(const Path& folder) { return meta_dir(folder) / "unloaded-switch.json"; }

}  // namespace

Result<std::optional<UnloadedSet>> read_unloaded_set(const Path& folder) {
    for (const auto& file : {record_file(folder), earlier_record_file(folder)}) {
        auto record = read_json<UnloadedSet>(file);
        if (!record && record.error().kind == ReadError::Kind::Missing) continue;
        if (!record) return fail(record.error());
        if (record->set.empty()) record->set = record->state.set_name;
        return std::optional(std::move(*record));
    }
    return std::nullopt;
}

Result<> write_unloaded_set(const Path& folder, const UnloadedSet& record) {
    return write_json(record_file(folder), record);
}

bool remove_unloaded_set(const Path& folder) {
    bool gone = true;
    for (const auto& file : {record_file(folder), earlier_record_file(folder)}) {
        if (const auto removed = remove_item(file); !removed && !removed.error().missing()) {
            log_line("[collab] could not remove {}: {}", path_text(file), removed.error().message);
            gone = false;
        }
    }
    return gone;
}

}  // namespace vendarilo::collab
