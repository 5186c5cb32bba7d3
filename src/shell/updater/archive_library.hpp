#pragma once

#include <archive.h>
#include <archive_entry.h>

// Only an update is unpacked, so libarchive, with the libraries that it brings, is opened then rather than at the
// start.
namespace vendarilo::updater {

/// The functions of libarchive that are called.
struct ArchiveLibrary {
    decltype(&archive_read_new) read_new;
    decltype(&archive_read_free) read_free;
    decltype(&archive_read_support_filter_gzip) read_support_filter_gzip;
    decltype(&archive_read_support_format_tar) read_support_format_tar;
    decltype(&archive_read_open_memory) read_open_memory;
    decltype(&archive_read_next_header) read_next_header;
    decltype(&archive_read_data) read_data;
    decltype(&archive_entry_pathname) entry_pathname;
    decltype(&archive_entry_hardlink) entry_hardlink;
    decltype(&archive_entry_symlink) entry_symlink;
    decltype(&archive_entry_filetype) entry_filetype;
    decltype(&archive_entry_perm) entry_perm;
};

/// Opened on the first call; a call meanwhile waits for that one. A process without libarchive ends here.
const ArchiveLibrary& libarchive();

}  // namespace vendarilo::updater
