#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/path.hpp"
#include "collab/service/api.hpp"

namespace vendarilo::collab::transfer {

struct Upload {
    Path path;
    std::string sha256;
    std::uint64_t size = 0;
};

/// The body of the requests that check, commit and link blobs; `as_json` makes it ready to post.
struct BlobList {
    struct Entry {
        std::string sha256;
        std::uint64_t size = 0;

        static auto json_fields() { return fields(field("sha256", &Entry::sha256), field("size", &Entry::size)); }
    };

    std::vector<Entry> files;

    static auto json_fields() { return fields(field("files", &BlobList::files)); }
};

/// How many of the distinct blobs are known to be stored.
using UploadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

/// Sends storage the blobs that the service lacks, each with up to three tries, and has the service take them over.
/// After a failure the same call can simply be made again.
ApiResult<> upload_missing(
    const Api& api, const std::string& project_id, const std::vector<Upload>& uploads,
    const UploadProgress& progress = [](std::uint64_t, std::uint64_t) {});

}  // namespace vendarilo::collab::transfer
