#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/path.hpp"
#include "host/app.hpp"

// A download reaches its destination only whole, verified and synced; a failed one leaves the destination as it was.
// Each file gets three tries, and downloads to one destination take turns.
namespace vendarilo::collab::transfer {

struct Fetch {
    std::string url;
    Path dest;
    std::string sha256;

    /// Only for the progress totals.
    std::uint64_t size = 0;
};

struct Progress {
    std::uint64_t files_done = 0;
    std::uint64_t files_total = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;

    bool operator==(const Progress&) const = default;
};

using DownloadProgress = std::function<void(const Progress&)>;

/// The number of `workers` that suits a version's files.
inline constexpr std::size_t parallel_downloads = 6;

Result<> download(App& app, const std::string& url, const Path& dest, const std::string& sha256);

/// Once a file has failed for good no other is started, and the call gives that failure when those under way have
/// ended. `progress` runs on the calling thread: for each finished file, and four times a second while bytes flow.
Result<> download_all(
    App& app, const std::vector<Fetch>& fetches, std::size_t workers,
    const DownloadProgress& progress = [](const Progress&) {});

}  // namespace vendarilo::collab::transfer
