/*
 * Looks for a blob that is lost on both sides. The disk is checked first, and the service is
 * asked, one blob at a time, only about files that are gone or changed.
 */
#include "collab/drafts/lost_files.hpp"

#include <algorithm>

#include "base/file.hpp"
#include "base/files.hpp"
#include "base/scope_exit.hpp"
#include "collab/store/folder.hpp"
#include "collab/transfer/hash_cache.hpp"
#include "collab/transfer/upload.hpp"

namespace vendarilo::collab::drafts {
namespace {

bool is_gone(const Path& path) {
    const auto info = file_info(path);
    // A folder in the file's place counts as gone, but an error other than a missing path does
    // not.
    return info ? info->kind != FileKind::File : info.error().missing();
}

bool is_gone_or_changed(transfer::HashCache& cache, const Path& path, const std::string& sha256, std::uint64_t size) {
    if (is_gone(path)) return true;
    if (cache.matches(path, sha256, size)) return false;
    // A file that is there but cannot be read now may well be the right one.
    return File::open(path).has_value();
}

bool service_lacks(const Api& api, const std::string& project_id, const std::string& sha256, std::uint64_t size) {
    const transfer::BlobList blob{{{sha256, size}}};
    const auto answer = api.post<api::CheckBlobs>(api::project_path(project_id, "/blobs/check"), as_json(blob));
    // A failed request counts as nothing missing.
    return answer && !answer->missing.empty();
}

}  // namespace

bool needs_lost_file(const Api& api, const std::string& project_id, const Path& folder, const Path& packed,
                     const engine::Manifest& manifest) {
    transfer::HashCache cache(hashes_file(folder));
    // Runs on the early return too, so what the cache learnt is kept.
    const ScopeExit save_cache([&] { cache.save(); });
    if (is_gone_or_changed(cache, packed, manifest.set.sha256, manifest.set.size) &&
        service_lacks(api, project_id, manifest.set.sha256, manifest.set.size)) {
        return true;
    }
    return std::ranges::any_of(manifest.files, [&](const engine::FileEntry& file) {
        const auto path = manifest_path(folder, file.path);
        // A listed path that gives no place in the folder counts as gone, leaving the answer to
        // the service.
        return (!path || is_gone_or_changed(cache, *path, file.sha256, file.size)) &&
               service_lacks(api, project_id, file.sha256, file.size);
    });
}

}  // namespace vendarilo::collab::drafts
