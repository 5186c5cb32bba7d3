#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/path.hpp"

namespace vendarilo::test {

/// A file or folder, told from one that takes its number once it is gone.
struct Inode {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::int64_t born_s = 0;
    std::uint32_t born_ns = 0;

    auto operator<=>(const Inode&) const = default;
};

/// What tells one state of a file's content from another.
struct Content {
    std::uint64_t size = 0;
    std::int64_t modified_s = 0;
    std::uint32_t modified_ns = 0;

    bool operator==(const Content&) const = default;
};

enum class Kind : char { File = 'f', Folder = 'd', Other = 'o' };

struct Item {
    Inode inode;
    Kind kind = Kind::Other;
    Content content;
};

/// The item at `path` relative to the open folder, or the open item itself when `path` is empty; no link is followed.
std::optional<Item> item_at(int folder_descriptor, const char* path);

struct Entry {
    Inode inode;
    Kind kind = Kind::Other;
};

/// A folder's names.
using Listing = std::map<std::string, Entry>;

/// The names in the open folder, as they are now.
Listing listing_of(int folder_descriptor);

/// What a disk is sure to hold after a power cut: each folder's names as they were when the folder was last flushed,
/// and each file's content as it was when the file was last flushed. A name that no flush of its folder followed is
/// gone, a folder that lost its name takes all below it along, and a file whose content changed after its last flush
/// is empty, as on a disk that wrote the new name down before the content.
class LastingDisk {
public:
    /// What is below the folders now counts as flushed. Each of them lasts, whatever befalls the folder that holds it.
    explicit LastingDisk(std::vector<Path> folders);

    void flushed_file(const Inode& inode, const Content& content) { contents_[inode] = content; }
    void flushed_folder(const Inode& inode, Listing listing) { listings_[inode] = std::move(listing); }

    /// Leaves in each folder what lasts. `spares` holds a link to every file that lost a name since: each one that was
    /// replaced or removed, since its old name may last.
    void cut_power(const Path& spares) const;

private:
    void rebuild(const Inode& folder, const Path& into, const std::map<Inode, Path>& places) const;

    std::vector<Path> folders_;
    std::map<Inode, Listing> listings_;
    std::map<Inode, Content> contents_;
};

}  // namespace vendarilo::test
