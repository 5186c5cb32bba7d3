/*
 * Unpacks a gzipped tar archive from memory into a folder and gives the path of the one .app
 * bundle in it. Each entry's name is checked before anything is written for it; folders and files
 * are made as they come, while symbolic links are only noted, made at the end and then checked on
 * disk. A failure stops the work and leaves what was written so far to the caller, who owns the
 * folder.
 */
#include "shell/updater/unpack.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>

#include "base/aligned_buffer.hpp"
#include "base/atomic_file.hpp"
#include "base/file.hpp"
#include "base/files.hpp"
#include "base/real_path.hpp"
#include "shell/updater/archive_library.hpp"

namespace vendarilo::updater {
namespace {

Failure<std::string> damaged() { return fail("The package is damaged."); }

Failure<std::string> leads_outside(const Path& entry) {
    return fail("The package's entry {} leads outside the application.", path_text(entry));
}

// libarchive gives null for text that an entry lacks, and a path cannot be made from null. The
// empty path then fails the checks on names and targets.
Path path_or_empty(const char* text) { return text ? text : ""; }

/// Whether the link's target, followed from the link's own folder, stays inside the bundle at every step. An absolute
/// target, or one that climbs out and back in, would break once the bundle is moved or renamed.
bool stays_in_bundle(const Path& link, const Path& target) {
    if (target.empty() || target.is_absolute()) return false;
    const auto folder = link.parent_path();
    // The link X.app/Contents/a starts at depth 2. The target ../b goes down to 1 and up to 2,
    // which is inside; ../../X.app/b reaches 0 and is refused, although it would end inside.
    auto depth = std::distance(folder.begin(), folder.end());
    for (const auto& piece : target) {
        if (piece == "..") {
            if (--depth < 1) return false;
        } else if (piece != "." && !piece.empty()) {
            ++depth;
        }
    }
    return true;
}

// Serves one package: the archive handle, the bundle's name and the noted links are never reset.
class Unpacker {
public:
    explicit Unpacker(Path folder) : folder_(std::move(folder)) {}

    Result<Path> unpack(std::string_view package) {
        if (!archive_) return damaged();
        // The filter and the format must be enabled before the archive is opened, or libarchive
        // could not recognise the data.
        libarchive().read_support_filter_gzip(archive_.get());
        libarchive().read_support_format_tar(archive_.get());
        if (libarchive().read_open_memory(archive_.get(), package.data(), package.size()) != ARCHIVE_OK)
            return damaged();

        archive_entry* entry = nullptr;
        for (int status = 0; (status = libarchive().read_next_header(archive_.get(), &entry)) != ARCHIVE_EOF;) {
            // The failure codes are negative and the worse ones lie lower: an entry that comes
            // with a warning is still taken, one below `ARCHIVE_WARN` ends the work.
            if (status < ARCHIVE_WARN) return damaged();
            TRY(take(entry));
        }
        // Still empty when the archive had no entry at all.
        if (bundle_name_.empty()) return damaged();
        TRY(make_links());
        return folder_ / bundle_name_;
    }

private:
    // Both are kept as the archive gives them: the name counts from the unpacking folder, the
    // target from the link's own folder.
    struct Link {
        Path name;
        Path target;
    };

    Result<> take(archive_entry* entry) {
        const auto name = path_or_empty(libarchive().entry_pathname(entry));
        TRY(check_name(name));
        // An entry for a hard link can carry the type of a regular file, so it is refused before
        // the type is looked at.
        if (libarchive().entry_hardlink(entry)) return damaged();

        const auto kind = libarchive().entry_filetype(entry);
        // An archive may hold a file without an entry for its folder, so for anything but a folder
        // the parent is made first.
        TRY(ensure_folder(folder_ / (kind == AE_IFDIR ? name : name.parent_path())));
        // The mask drops the set-id bits and the write permission of group and others: 04777
        // becomes 0755, and 0666 becomes 0644.
        if (kind == AE_IFREG) return write_file(folder_ / name, libarchive().entry_perm(entry) & 0755);
        if (kind == AE_IFLNK) links_.push_back({name, path_or_empty(libarchive().entry_symlink(entry))});
        if (kind != AE_IFLNK && kind != AE_IFDIR) return damaged();
        return {};
    }

    // The first entry's top folder sets the bundle's name, and later entries must begin with the
    // same one. An absolute path begins with "/" and ./X.app/a with ".", neither of which ends in
    // .app, so both are refused.
    Result<> check_name(const Path& name) {
        if (name.empty()) return damaged();
        if (bundle_name_.empty()) bundle_name_ = *name.begin();
        if (bundle_name_.extension() != ".app" || *name.begin() != bundle_name_ ||
            std::find(name.begin(), name.end(), "..") != name.end()) {
            return leads_outside(name);
        }
        return {};
    }

    Result<> write_file(const Path& path, unsigned mode) {
        // With `O_EXCL` a second entry for the same path fails instead of overwriting the first,
        // and a link at that path is not followed.
        auto file = File::open_with(path, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (!file) return could_not_write(path, file.error());

        const AlignedBuffer buffer(std::size_t{256} * 1024);
        const auto room = buffer.bytes();
        // Zero marks the end of this entry's data and a negative count an error. Reading in pieces
        // of 256 KiB keeps the memory in use independent of the file's size.
        while (const auto count = libarchive().read_data(archive_.get(), room.data(), room.size())) {
            if (count < 0) return damaged();
            const auto written = file->write_all({room.data(), static_cast<std::size_t>(count)});
            if (!written) return could_not_write(path, written.error());
        }
        if (const auto synced = file->sync(); !synced) return could_not_write(path, synced.error());
        return {};
    }

    /// Links come last, when every folder exists: a link cannot take a folder's name, so nothing goes through one.
    Result<> make_links() const {
        for (const auto& [name, target] : links_) {
            // The bundle itself must not be a link, since its path is what the caller goes on to
            // use.
            if (name == bundle_name_ || !stays_in_bundle(name, target)) return leads_outside(name);

            std::error_code error;
            std::filesystem::create_symlink(target, folder_ / name, error);
            if (error) return could_not_write(folder_ / name, io_failure(error.value()).error);
        }
        // A link can lead through another one, which the check of its text does not see. This
        // needs a loop of its own, because a target may be a link that is made later.
        for (const auto& link : links_) {
            if (!path_within(folder_ / bundle_name_, folder_ / link.name)) return leads_outside(link.name);
        }
        return {};
    }

    // Null if libarchive could not allocate it, which `unpack` reports; the deleter is not called
    // then.
    std::unique_ptr<archive, decltype(&archive_read_free)> archive_{libarchive().read_new(), libarchive().read_free};
    Path folder_;
    Path bundle_name_;
    std::vector<Link> links_;
};

}  // namespace

Result<Path> unpack_bundle(std::string_view package, const Path& folder) { return Unpacker(folder).unpack(package); }

}  // namespace vendarilo::updater
