/*
 * Answers whether a file has a given content by its size first, then by a remembered digest, and
 * only then by reading it; new digests reach later runs through a save.
 */
#include "collab/transfer/hash_cache.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/paths.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::transfer {

HashCache::HashCache(Path file) : file_(std::move(file)), map_(read_json_or_default<decltype(map_)>(file_)) {}

bool HashCache::matches(const Path& path, const std::string& sha256, std::uint64_t size) {
    const auto info = file_info(path);
    if (!info || info->kind != FileKind::File || info->size != size) return false;

    const auto key = path_key(path);
    const auto modified_ms = unix_millis(info->modified);
    const auto known = map_.find(key);
    // A remembered digest counts only while both size and modification time agree; otherwise the
    // file is hashed again and its entry replaced.
    if (known != map_.end() && known->second.size == size && known->second.modified_ms == modified_ms) {
        return known->second.sha256 == sha256;
    }

    const auto digest = sha256_file(path);
    if (!digest) return false;
    map_[key] = {size, modified_ms, digest->sha256};
    dirty_ = true;
    return digest->sha256 == sha256;
}

void HashCache::save() {
    if (std::exchange(dirty_, false)) std::ignore = write_json(file_, map_);
}

}  // namespace vendarilo::collab::transfer
