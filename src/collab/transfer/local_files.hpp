#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/path.hpp"
#include "base/result.hpp"
#include "base/time.hpp"

// Small file work around transfers.
namespace vendarilo::collab::transfer {

struct FileDigest {
    /// In lower-case hexadecimal.
    std::string sha256;
    std::uint64_t size = 0;
};

Result<FileDigest> sha256_file(const Path& path);

/// Moves the file, creating the target's folder, so that the move lasts a power cut. Where it cannot be moved it is
/// copied, and `from` stays.
Result<> keep_aside(const Path& from, const Path& to);

/// What tells a changed file from an untouched one.
struct FileStamp {
    WallTime modified;
    std::uint64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> file_stamp(const Path& path);

/// The modification time as a record keeps it.
std::uint64_t modified_ns(FileStamp file);

}  // namespace vendarilo::collab::transfer
