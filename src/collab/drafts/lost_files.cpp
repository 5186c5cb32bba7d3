#include "collab/drafts/lost_files.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "collab/store/folder.hpp"
#include "collab/transfer/local_files.hpp"
#include "collab/transfer/upload.hpp"

namespace vendarilo::collab::drafts {
namespace {

bool is_gone(const Path& path) {
    const auto info = file_info(path);
    return info ? info->kind != FileKind::File : info.error().missing();
}

/// A file that is there but cannot be read now may well be the right one.
bool is_gone_or_changed(const Path& path, const std::string& sha256) {
    if (is_gone(path)) return true;
    const auto digest = transfer::sha256_file(path);
    return digest && digest->sha256 != sha256;
}

bool service_lacks(const Api& api, const std::string& project_id, const std::string& sha256, std::uint64_t size) {
    const transfer::BlobList blob{{{sha256, size}}};
    const auto answer = api.post<api::CheckBlobs>(api::project_path(project_id, "/blobs/check"), as_json(blob));
    return answer && !answer->missing.empty();
}

}  // namespace

bool needs_lost_file(const Api& api, const std::string& project_id, const Path& folder, const Path& packed,
                     const engine::Manifest& manifest) {
    if (is_gone_or_changed(packed, manifest.set.sha256) &&
        service_lacks(api, project_id, manifest.set.sha256, manifest.set.size)) {
        return true;
    }
    return std::ranges::any_of(manifest.files, [&](const engine::FileEntry& file) {
        const auto path = manifest_path(folder, file.path);
        return (!path || is_gone_or_changed(*path, file.sha256)) &&
               service_lacks(api, project_id, file.sha256, file.size);
    });
}

}  // namespace vendarilo::collab::drafts
