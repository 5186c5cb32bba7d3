#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/json_fields.hpp"
#include "base/path.hpp"

namespace vendarilo::collab::transfer {

/// A file as it was when it was hashed.
struct Known {
    std::uint64_t size = 0;
    std::uint64_t modified_ms = 0;
    std::string sha256;

    static auto json_fields() {
        return fields(field("size", &Known::size), field("modified_ms", &Known::modified_ms),
                      field("sha256", &Known::sha256));
    }
};

/// Remembers the digests of a folder's files, so that an untouched file is read only once. For one thread.
class HashCache {
public:
    /// Reads the cache's file; one that cannot be read gives an empty cache.
    explicit HashCache(Path file);

    /// Whether a regular file with that content is at the path.
    bool matches(const Path& path, const std::string& sha256, std::uint64_t size);

    /// Writes the cache's file if anything was learnt. A failure only costs time later, and is ignored.
    void save();

private:
    Path file_;
    /// A path given twice makes the file damaged, so that nothing in it is trusted: an empty cache only costs time.
    UniqueKeyMap<std::string, Known> map_;
    bool dirty_ = false;
};

}  // namespace vendarilo::collab::transfer
