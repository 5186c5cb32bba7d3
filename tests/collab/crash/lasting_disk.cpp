/*
 * Models what survives a power cut and puts folders back into that state. The constructor walks
 * the folders and records two maps keyed by inode: the names in each folder and the content of
 * each file. Later flushes overwrite entries in those maps. At the cut, a fresh walk finds where
 * each recorded inode lives now, and a new tree is hard-linked together from the recorded names,
 * then swapped in for the folder. Because the records hold inodes rather than paths, a file is
 * found even after it was renamed.
 */
#include "tests/collab/crash/lasting_disk.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

/// Calls `visit` with the path and the item of each one below the folder, the folder itself first, without following
/// links.
template <class Visit>
void walk(const Path& folder, Visit visit) {
    const auto item = item_at(AT_FDCWD, folder.c_str());
    if (!item) return;
    visit(folder, *item);
    if (item->kind != Kind::Folder) return;
    std::error_code error;
    for (std::filesystem::directory_iterator below(folder, error), end; !error && below != end;
         below.increment(error)) {
        walk(below->path(), visit);
    }
}

void must_succeed(int status, std::string_view what, const Path& path) {
    if (status != 0) abandon(fmt::format("could not {} {}: {}", what, path_text(path), std::strerror(errno)));
}

}  // namespace

std::optional<Item> item_at(int folder_descriptor, const char* path) {
    struct statx status{};
    // With an empty path, statx fails unless AT_EMPTY_PATH tells it to describe the descriptor
    // itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (*path == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(folder_descriptor, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return std::nullopt;
    const auto kind = S_ISREG(status.stx_mode) ? Kind::File : S_ISDIR(status.stx_mode) ? Kind::Folder : Kind::Other;
    return Item{.inode = {.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                          .number = status.stx_ino,
                          .born_s = status.stx_btime.tv_sec,
                          .born_ns = status.stx_btime.tv_nsec},
                .kind = kind,
                .content = {status.stx_size, status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec}};
}

Listing listing_of(int folder_descriptor) {
    Listing listing;
    // Opening the folder anew gives a separate read position, so the caller's descriptor stays
    // open and unmoved when this one is read and closed.
    const int own = ::openat(folder_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const folder = own < 0 ? nullptr : ::fdopendir(own);
    if (folder == nullptr) {
        // fdopendir takes over the descriptor only when it succeeds; after a failure it is still
        // ours to close.
        if (own >= 0) ::close(own);
        return listing;
    }
    while (const auto* const name = ::readdir(folder)) {
        if (std::strcmp(name->d_name, ".") == 0 || std::strcmp(name->d_name, "..") == 0) continue;
        // A name that vanishes between readdir and this look is left out.
        if (const auto item = item_at(::dirfd(folder), name->d_name)) listing[name->d_name] = {item->inode, item->kind};
    }
    ::closedir(folder);
    return listing;
}

LastingDisk::LastingDisk(std::vector<Path> folders) : folders_(std::move(folders)) {
    for (const auto& folder : folders_) {
        walk(folder, [&](const Path& path, const Item& item) {
            if (item.kind == Kind::File) contents_[item.inode] = item.content;
            if (item.kind != Kind::Folder) return;
            const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (descriptor < 0) return;
            listings_[item.inode] = listing_of(descriptor);
            ::close(descriptor);
        });
    }
}

void LastingDisk::cut_power(const Path& spares) const {
    // Where each file is now, under any of its names.
    std::map<Inode, Path> places;
    const auto note_place = [&](const Path& path, const Item& item) {
        // The first path found for an inode is kept; any other would do as well, since all are
        // links to the same file.
        if (item.kind != Kind::Folder) places.emplace(item.inode, path);
    };
    for (const auto& folder : folders_) walk(folder, note_place);
    walk(spares, note_place);

    for (const auto& folder : folders_) {
        const auto item = item_at(AT_FDCWD, folder.c_str());
        if (!item) abandon(fmt::format("{} is gone", path_text(folder)));
        const auto lasting = with_ending(folder, ".lasting");
        const auto cut = with_ending(folder, ".cut");
        must_succeed(::mkdir(lasting.c_str(), 0777), "create", lasting);
        // Must come before the folder is moved aside, since `places` holds paths that lead through
        // its present name.
        rebuild(item->inode, lasting, places);
        must_succeed(::rename(folder.c_str(), cut.c_str()), "move", folder);
        must_succeed(::rename(lasting.c_str(), folder.c_str()), "move", lasting);
        std::error_code error;
        // Removes only the old names: files linked into the new tree keep their content.
        std::filesystem::remove_all(cut, error);
    }
}

void LastingDisk::rebuild(const Inode& folder, const Path& into, const std::map<Inode, Path>& places) const {
    const auto listing = listings_.find(folder);
    // A folder with no recorded listing, such as one made later and never flushed itself, comes
    // back empty.
    if (listing == listings_.end()) return;
    for (const auto& [name, entry] : listing->second) {
        const auto target = into / name;
        if (entry.kind == Kind::Folder) {
            must_succeed(::mkdir(target.c_str(), 0777), "create", target);
            rebuild(entry.inode, target, places);
            continue;
        }
        // Removed in a way that leaves no spare: the removal lasts.
        const auto place = places.find(entry.inode);
        if (place == places.end()) continue;
        // If "a" was renamed to "b" without a flush of the folder, the listing still has "a" while
        // `places` leads to "b", so the file returns as "a" alone.
        must_succeed(::linkat(AT_FDCWD, place->second.c_str(), AT_FDCWD, target.c_str(), 0), "link", target);

        const auto now = item_at(AT_FDCWD, target.c_str());
        const auto flushed = contents_.find(entry.inode);
        // Linking leaves size and modification time alone, so the comparison still holds here. A
        // file flushed at 5 bytes and then grown to 9 differs and is emptied, as is one never
        // flushed.
        if (entry.kind == Kind::File && now && (flushed == contents_.end() || !(flushed->second == now->content))) {
            must_succeed(::truncate(target.c_str(), 0), "empty", target);
        }
    }
}

}  // namespace vendarilo::test
