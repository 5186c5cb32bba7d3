/*
 * Remembers the contents of a group of files so that a caller can undo changes to them. A path
 * with no file is remembered as well, as an empty optional, which later tells the restore to
 * remove whatever has appeared there.
 */
#include "collab/live_session/file_backup.hpp"

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/log.hpp"

namespace vendarilo::collab::live_session {

Result<FileBackup> FileBackup::take(const std::vector<Path>& paths) {
    FileBackup backup;
    for (const auto& path : paths) {
        auto bytes = read_file(path);
        if (!bytes && !bytes.error().missing()) return could_not_read(path, bytes.error());
        backup.contents_[path] = bytes ? std::optional(std::move(*bytes)) : std::nullopt;
    }
    return backup;
}

void FileBackup::put_back() const {
    for (const auto& [path, bytes] : contents_) {
        if (!bytes) {
            // Files that still match are not written again, and one failed write does not keep the
            // others from being restored.
            std::ignore = remove_item(path);
        } else if (read_file(path).value_or("") != *bytes) {
            if (const auto written = write_atomic(path, *bytes); !written) log_line("[live] {}", written.error());
        }
    }
}

}  // namespace vendarilo::collab::live_session
