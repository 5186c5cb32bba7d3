#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/child.hpp"
#include "bench/figure.hpp"
#include "collab/transfer/download.hpp"
#include "collab/transfer/upload.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::bench {

inline constexpr std::size_t KiB = 1024;
inline constexpr std::size_t MiB = 1024 * KiB;

/// Writes a file of random bytes without holding it in memory.
void write_random_file(const Path& path, std::size_t size);

/// Files of random bytes on a signed-in computer, and the stand-in service in a process of its own.
class Transfers {
public:
    Transfers(std::size_t count, std::size_t size);

    /// Goes on in a project that holds nothing yet.
    void start_new_project();

    void upload();
    void upload_with_curl();

    /// Fetches what `upload` has sent.
    void download();

    /// Fetches as many at a time with the least program that does the job.
    void download_least();

    /// Removes the downloads and lets the disk come to rest.
    void clear_downloads();

private:
    std::string link_to(const collab::transfer::Upload& file) const;
    std::vector<collab::transfer::Fetch> fetches() const;
    void run_curl(std::vector<std::string> options, const std::string& transfers);

    test::Computer computer_;
    std::unique_ptr<Child> service_;
    collab::Api api_;
    std::string project_;
    std::vector<collab::transfer::Upload> uploads_;
    Path downloads_ = computer_.home / "downloads";
};

/// Our time for downloading such files over the least program's.
Measured download_ratio(std::size_t count, std::size_t size);

}  // namespace vendarilo::bench
