/*
 * Keeps the manifest of an accepted review true to the merge where the project folder holds
 * something else at the same path. While the review is prepared, the expected files that the
 * folder lacks are noted in the merge folder. Once the preview is packed, their hashes and sizes
 * take the place of the packed ones.
 */
#include "collab/flows/reviewed_files.hpp"

#include <map>

#include "base/json_file.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/store/folder.hpp"
#include "collab/transfer/upload.hpp"

namespace vendarilo::collab::flows {
namespace {

using Blob = transfer::BlobList::Entry;
using BlobsByPath = std::map<std::string, Blob>;

/// A file that both sides have changed is the draft's, since main keeps the head's in its history.
BlobsByPath merged_files(const api::Download& base, const api::Download& head, const api::Download& draft) {
    BlobsByPath merged;
    for (const auto& file : head.files) merged[file.path] = {file.sha256, file.size};

    const auto untouched = unchanged_paths(base, draft);
    for (const auto& file : draft.files) {
        // With hash 1 in the base, head 2 and draft 1 give 2, while head 2 and draft 3 give 3. A
        // draft's file that the head no longer has is put back, even if the draft left it as it
        // was.
        if (!untouched.contains(file.path) || !merged.contains(file.path)) merged[file.path] = {file.sha256, file.size};
    }
    return merged;
}

}  // namespace

Result<> note_absent_files(const MergeFolder& merge, const api::Download& base, const api::Download& head,
                           const api::Download& draft) {
    transfer::HashCache cache(hashes_file(merge.held.folder()));
    BlobsByPath absent;
    for (const auto& [path, blob] : merged_files(base, head, draft)) {
        if (!cache.matches(TRY(manifest_path(merge.held.folder(), path)), blob.sha256, blob.size)) absent[path] = blob;
    }
    // Comes before the early return, so the hashes are also kept when nothing is absent.
    cache.save();
    if (absent.empty()) return {};
    return write_json(merge.absent_files(), absent);
}

Result<engine::Manifest> with_absent_files(const MergeFolder& merge, engine::Manifest manifest) {
    const auto absent = TRY(read_json_to_change<BlobsByPath>(merge.absent_files()));
    for (auto& file : manifest.files) {
        const auto blob = absent.find(file.path);
        if (blob == absent.end()) continue;
        file.sha256 = blob->second.sha256;
        file.size = blob->second.size;
    }
    return manifest;
}

}  // namespace vendarilo::collab::flows
