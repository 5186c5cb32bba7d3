/*
 * Uploads files by content: repeated digests are dropped, and the rest go batch by batch through a
 * check, the uploads and a commit. The check names the blobs that the service lacks and where to
 * put each; these are sent one after another and then committed in a single request. One running
 * count covers the batches, and the first failure that retries do not mend ends the call.
 */
#include "collab/transfer/upload.hpp"

#include <algorithm>
#include <set>
#include <span>

#include "base/atomic_file.hpp"
#include "collab/transfer/retries.hpp"

namespace vendarilo::collab::transfer {
namespace {

constexpr std::size_t batch_size = 500;

std::vector<Upload> distinct(const std::vector<Upload>& uploads) {
    // The views point into `uploads`, which stays put; strings in `firsts` may move as it grows.
    std::set<std::string_view> seen;
    std::vector<Upload> firsts;
    for (const auto& upload : uploads) {
        if (seen.insert(upload.sha256).second) firsts.push_back(upload);
    }
    return firsts;
}

Json blob_list(std::span<const Upload> uploads) {
    BlobList list;
    for (const auto& upload : uploads) list.files.push_back({upload.sha256, upload.size});
    return as_json(list);
}

TryResult<> put_once(HttpClient& storage, const std::string& url, const Upload& upload) {
    const auto file = File::open(upload.path);
    // Marked as a failure on this computer, so that a file that cannot be opened ends the retries
    // at once.
    if (!file) return on_this_computer<void>(could_not_read(upload.path, file.error()));

    const auto response = storage.send({.method = "PUT",
                                        .url = url,
                                        .headers = {{"Content-Type", "application/octet-stream"}},
                                        .file_body = HttpFileBody{&*file, upload.size}});
    if (!response) return across_the_network(fail(ApiError::offline().message));
    if (response->status >= 400) return across_the_network(fail("Storage refused the upload ({}).", response->status));
    return {};
}

class Uploader {
public:
    Uploader(const Api& api, const std::string& project_id, std::uint64_t total, const UploadProgress& progress)
        : api_(api), project_id_(project_id), total_(total), progress_(progress) {}

    ApiResult<> store(std::span<const Upload> batch) {
        const auto check = TRY(post<api::CheckBlobs>("/blobs/check", batch));

        std::vector<Upload> unsent(batch.begin(), batch.end());
        std::vector<Upload> sent;
        for (const auto& missing : check.missing) {
            const auto upload = std::ranges::find(unsent, missing.sha256, &Upload::sha256);
            // Passes over a digest that was not in the batch, or that the answer names a second
            // time, as its entry is gone by then.
            if (upload == unsent.end()) continue;
            TRY(put(missing.upload_url, *upload));
            // The move must come before the erase, which invalidates `upload`.
            sent.push_back(std::move(*upload));
            unsent.erase(upload);
            count_stored(1);
        }
        // What is left was not asked for, so it is stored already: of 500 blobs with 20 missing,
        // 20 are counted singly and then 480 together.
        count_stored(unsent.size());

        // A failed upload returns before this point, so the blobs sent before it in the batch are
        // not committed by this call.
        if (!sent.empty()) TRY(post<api::Empty>("/blobs/commit", sent));
        return {};
    }

private:
    template <class Answer>
    ApiResult<Answer> post(std::string_view rest, std::span<const Upload> uploads) const {
        return api_.post<Answer>(api::project_path(project_id_, rest), blob_list(uploads));
    }

    ApiResult<> put(const std::string& url, const Upload& upload) {
        const auto outcome = with_retries(api_.app().clock, [&] { return put_once(storage_, url, upload); });
        if (!outcome) return fail(ApiError{"upload_failed", outcome.error()});
        return {};
    }

    void count_stored(std::uint64_t blobs) { progress_(done_ += blobs, total_); }

    const Api& api_;
    const std::string& project_id_;
    std::uint64_t done_ = 0;
    std::uint64_t total_;
    const UploadProgress& progress_;
    // Declared after `api_`, which its initialiser reads.
    HttpClient storage_ = http_client(api_.app());
};

}  // namespace

ApiResult<> upload_missing(const Api& api, const std::string& project_id, const std::vector<Upload>& uploads,
                           const UploadProgress& progress) {
    const auto blobs = distinct(uploads);
    Uploader uploader(api, project_id, blobs.size(), progress);
    // With 1200 blobs the batches start at 0, 500 and 1000, and the last holds 200.
    for (std::size_t start = 0; start < blobs.size(); start += batch_size) {
        TRY(uploader.store(std::span(blobs).subspan(start, std::min(batch_size, blobs.size() - start))));
    }
    return {};
}

}  // namespace vendarilo::collab::transfer
