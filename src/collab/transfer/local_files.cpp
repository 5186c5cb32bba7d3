/*
 * Hashes files chunk by chunk, moves files aside durably, and takes the stamps by which a change
 * is noticed.
 */
#include "collab/transfer/local_files.hpp"

#include "base/aligned_buffer.hpp"
#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/file.hpp"
#include "base/files.hpp"

namespace vendarilo::collab::transfer {
namespace {

/// Small enough to stay in the processor's cache between the read and the digest.
constexpr std::size_t chunk_size = std::size_t{128} * 1024;

IoResult<FileDigest> digest_of(const Path& path) {
    const auto file = TRY(File::open(path));
    const AlignedBuffer buffer(chunk_size);
    Sha256 digest;
    std::uint64_t size = 0;
    while (true) {
        const auto chunk = TRY(file.read(buffer.bytes()));
        // An empty chunk marks the end, so an empty file gives the digest of no bytes and size 0.
        if (chunk.empty()) return FileDigest{hex(digest.finish()), size};
        digest.add(chunk);
        // Counted from the bytes read, not from the file's metadata, so that size and digest
        // describe the same bytes.
        size += chunk.size();
    }
}

}  // namespace

Result<FileDigest> sha256_file(const Path& path) {
    auto digest = digest_of(path);
    if (!digest) return could_not_read(path, digest.error());
    return *std::move(digest);
}

Result<> keep_aside(const Path& from, const Path& to) {
    TRY(ensure_folder(to.parent_path()));
    // Any failure of the move falls through to the copy, whatever its cause; the copy must then be
    // made lasting in a step of its own.
    if (move_lasting(from, to, to.parent_path())) return {};
    const auto copied = copy_regular_file(from, to);
    if (!copied) return fail("Could not keep a copy of {}: {}", path_text(from), copied.error().message);
    return make_lasting(to, to.parent_path());
}

std::optional<FileStamp> file_stamp(const Path& path) {
    const auto info = file_info(path);
    if (!info) return std::nullopt;
    return FileStamp{info->modified, info->size};
}

std::uint64_t modified_ns(FileStamp file) {
    return static_cast<std::uint64_t>(file.modified.time_since_epoch().count());
}

}  // namespace vendarilo::collab::transfer
