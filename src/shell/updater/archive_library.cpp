/*
 * Loads libarchive at run time and gathers the functions that the updater calls into one table.
 * The first call of `libarchive()` fills the table, and later calls return the same one.
 */
#include "shell/updater/archive_library.hpp"

#include "base/posix.hpp"
#include "base/shared_library.hpp"

namespace vendarilo::updater {
namespace {

ArchiveLibrary opened() {
    // The pointers are used long after `library` has left its scope, so they rely on the library
    // staying loaded.
    const SharedLibrary library(archive_library_file());
    ArchiveLibrary functions{};
    // Each name must be that of the function whose type the field takes from the header; the
    // compiler cannot notice a mix-up between the two.
    library.resolve(functions.read_new, "archive_read_new");
    library.resolve(functions.read_free, "archive_read_free");
    library.resolve(functions.read_support_filter_gzip, "archive_read_support_filter_gzip");
    library.resolve(functions.read_support_format_tar, "archive_read_support_format_tar");
    library.resolve(functions.read_open_memory, "archive_read_open_memory");
    library.resolve(functions.read_next_header, "archive_read_next_header");
    library.resolve(functions.read_data, "archive_read_data");
    library.resolve(functions.entry_pathname, "archive_entry_pathname");
    library.resolve(functions.entry_hardlink, "archive_entry_hardlink");
    library.resolve(functions.entry_symlink, "archive_entry_symlink");
    library.resolve(functions.entry_filetype, "archive_entry_filetype");
    library.resolve(functions.entry_perm, "archive_entry_perm");
    return functions;
}

}  // namespace

const ArchiveLibrary& libarchive() {
    static const ArchiveLibrary library = opened();
    return library;
}

}  // namespace vendarilo::updater
