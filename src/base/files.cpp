/*
 * Implements the file operations on top of POSIX calls, std::filesystem and `File`, and reports
 * failures as results. Each path first passes through a check that yields a C string, and a status
 * or error code is then turned into a result. Reading and copying share one loop that hands over a
 * file in chunks, so a copy never holds the whole file in memory.
 */
#include "base/files.hpp"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/aligned_buffer.hpp"
#include "base/file.hpp"
#include "base/posix.hpp"

namespace vendarilo {
namespace {

constexpr std::size_t chunk_size = std::size_t{64} * 1024;

IoResult<const char*> name_of(const Path& path) { return c_string(path.native()); }

IoResult<> outcome(int status) {
    if (status != 0) return io_failure();
    return {};
}

IoResult<> outcome(const std::error_code& error) {
    if (error) return io_failure(error.value());
    return {};
}

FileInfo info_from(const struct stat& status) {
    const auto kind = S_ISREG(status.st_mode)   ? FileKind::File
                      : S_ISDIR(status.st_mode) ? FileKind::Folder
                      : S_ISLNK(status.st_mode) ? FileKind::Link
                                                : FileKind::Other;
    return {kind, static_cast<std::uint64_t>(status.st_size), modified_time(status)};
}

// The path is followed through links, so asking for FileKind::Link here would be false even for a
// link.
bool is_kind(const Path& path, FileKind kind) {
    const auto found = file_info(path);
    return found && found->kind == kind;
}

// Calls `take` for each piece until the file ends, and stops at the first error from either side.
// The buffer is used again for the next piece, so `take` must copy what it wants to keep.
template <class Take>
IoResult<> each_chunk(const File& file, Take take) {
    const AlignedBuffer buffer(chunk_size);
    while (true) {
        const auto chunk = TRY(file.read(buffer.bytes()));
        if (chunk.empty()) return {};
        TRY(take(chunk));
    }
}

}  // namespace

IoResult<FileInfo> file_info(const Path& path) {
    struct stat status{};
    TRY(outcome(::stat(TRY(name_of(path)), &status)));
    return info_from(status);
}

IoResult<FileInfo> link_info(const Path& path) {
    struct stat status{};
    // Unlike stat, lstat does not follow a link in the last part of the path, so FileKind::Link
    // can come out here.
    TRY(outcome(::lstat(TRY(name_of(path)), &status)));
    return info_from(status);
}

bool path_exists(const Path& path) { return file_info(path).has_value(); }

bool is_file(const Path& path) { return is_kind(path, FileKind::File); }

bool is_folder(const Path& path) { return is_kind(path, FileKind::Folder); }

IoResult<std::vector<Path>> folder_items(const Path& folder) {
    std::vector<Path> items;
    std::error_code error;
    std::filesystem::directory_iterator item(TRY(name_of(folder)), error);
    for (; !error && item != std::filesystem::directory_iterator(); item.increment(error)) {
        items.push_back(item->path());
    }
    // Covers both a folder that could not be opened and a listing that broke off, since either one
    // ends the loop. A partial list is not returned.
    TRY(outcome(error));
    // The system lists a folder in no particular order.
    std::sort(items.begin(), items.end());
    return items;
}

IoResult<std::string> read_file(const Path& path) {
    std::string bytes;
    TRY(each_chunk(TRY(File::open(path)), [&](std::string_view chunk) -> IoResult<> {
        bytes += chunk;
        return {};
    }));
    return bytes;
}

IoResult<> overwrite_file(const Path& path, std::string_view bytes) {
    auto file = TRY(File::create(path));
    TRY(file.write_all(bytes));
    // The result of close is passed on because a late write error may appear only there, and the
    // destructor would drop it.
    return file.close();
}

IoResult<> copy_regular_file(const Path& from, const Path& to) {
    const auto source = TRY(File::open(from));
    struct stat status{};
    // Asks about the open descriptor and not the path, so the check and the permissions belong to
    // the very file that is copied, even if the name is given to another one meanwhile.
    TRY(outcome(::fstat(source.descriptor(), &status)));
    if (!S_ISREG(status.st_mode)) return io_failure(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

    // Opening the target empties it, so this waits until the source is known to be a regular file.
    // An error after this point leaves a partial target behind.
    auto target = TRY(File::create(to));
    TRY(each_chunk(source, [&](std::string_view chunk) { return target.write_all(chunk); }));
    // Volumes without permissions (FAT, some shares) refuse this, and the copy is good all the same.
    ::fchmod(target.descriptor(), status.st_mode & 0777);
    return target.close();
}

IoResult<> rename_path(const Path& from, const Path& to) {
    return outcome(::rename(TRY(name_of(from)), TRY(name_of(to))));
}

// A descriptor opened for reading is enough to sync, and it is the only kind that a folder allows.
IoResult<> flush_to_disk(const Path& path) { return TRY(File::open(path)).sync(); }

IoResult<> hand_to_disk(const Path& path) { return TRY(File::open(path)).hand_to_disk(); }

IoResult<> create_folder(const Path& folder) { return outcome(::mkdir(TRY(name_of(folder)), 0777)); }

IoResult<> create_folders(const Path& folder) {
    auto created = create_folder(folder);
    // Tries the deepest folder first and climbs only when a parent is missing. For a/b/c with only
    // a present, the first try gives ENOENT, the recursive call makes a/b, and the second try
    // makes c. The path tests end the climb at the root or at the first part of a relative path.
    if (!created && created.error().code == ENOENT && folder.has_relative_path() && folder.has_parent_path()) {
        TRY(create_folders(folder.parent_path()));
        created = create_folder(folder);
    }
    // The folder may have been there already, or another process may have made it in the meantime.
    // A file of that name still gives the error.
    if (!created && is_folder(folder)) return {};
    return created;
}

IoResult<> remove_item(const Path& path) { return outcome(::unlink(TRY(name_of(path)))); }

IoResult<> remove_tree(const Path& path) {
    std::error_code error;
    std::filesystem::remove_all(TRY(name_of(path)), error);
    return outcome(error);
}

}  // namespace vendarilo
