/*
 * Streams each file into a side file while hashing it, and moves it to its destination only when
 * the digest agrees. A single download runs on the calling thread; for a list, workers draw files
 * from a shared tally while the calling thread reports progress and then joins them. The first
 * failure recorded in the tally stops further files from being drawn and becomes the result.
 */
#include "collab/transfer/download.hpp"

#include <algorithm>
#include <atomic>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/monitor.hpp"
#include "collab/service/api.hpp"
#include "collab/transfer/retries.hpp"
#include "collab/transfer/side_file.hpp"

namespace vendarilo::collab::transfer {
namespace {

constexpr auto progress_period = 250ms;

/// The bytes received in tries that have not failed.
using ByteCounter = std::atomic<std::uint64_t>;

TryResult<> download_once(HttpClient& storage, const Fetch& fetch, ByteCounter& counter) {
    TRY(on_this_computer(ensure_folder(fetch.dest.parent_path())));
    auto side = TRY(on_this_computer(SideFile::claim(fetch.dest)));

    std::uint64_t received = 0;
    // Takes this try's bytes back out of the shared counter on every early exit: with the counter
    // at 1000, a try that adds 300 and fails leaves it at 1000 again.
    ScopeExit uncount([&] { counter -= received; });
    Sha256 digest;
    Result<> written;
    const auto response = storage.stream({.url = fetch.url}, [&](int status, std::string_view bytes) {
        // The body of an error answer stays out of the side file and the digest; the status is
        // dealt with after the stream.
        if (status >= 400) return false;
        digest.add(bytes);
        written = side.append(bytes);
        received += bytes.size();
        counter += bytes.size();
        return written.has_value();
    });

    // Comes before the checks of the response: a failed write cuts the stream short, which would
    // otherwise pass for a network failure and be tried again.
    TRY(on_this_computer(std::move(written)));
    if (response && response->status >= 400) {
        return across_the_network(fail("Storage refused the download ({}).", response->status));
    }
    if (!response || !response->complete) return across_the_network(fail(ApiError::offline().message));
    if (hex(digest.finish()) != fetch.sha256) return across_the_network(fail("A file was damaged in transfer."));
    TRY(on_this_computer(side.move_into_place()));
    uncount.dismiss();
    return {};
}

Result<> download_with_retries(App& app, HttpClient& storage, const Fetch& fetch, ByteCounter& counter) {
    return with_retries(app.clock, [&] { return download_once(storage, fetch, counter); });
}

/// One call of `download_all`: the workers take the files in turn, and the calling thread reports.
class DownloadPool {
public:
    DownloadPool(App& app, const std::vector<Fetch>& fetches) : app_(app), fetches_(fetches) {}

    Result<> run(std::size_t workers, const DownloadProgress& progress) {
        {
            std::vector<Thread> threads;
            // Declared after the vector so that it runs first: the threads are joined before their
            // objects go, also when the progress callback throws.
            const ScopeExit join([&] { std::ranges::for_each(threads, &Thread::join); });
            while (threads.size() < workers) threads.push_back(app_.threads.spawn("a download", [this] { work(); }));
            report_until_decided(progress);
        }
        // Read after the join, so a failure recorded by the last worker to end still counts.
        const auto tally = tally_.copy();
        if (tally.failure) return fail(*tally.failure);
        return {};
    }

private:
    struct Tally {
        std::size_t started = 0;
        std::size_t done = 0;
        std::optional<std::string> failure;
    };

    const Fetch* next_fetch() {
        const auto tally = tally_.lock();
        // The check and the increment share one lock, so no file is handed to two workers.
        return tally->failure || tally->started == fetches_.size() ? nullptr : &fetches_[tally->started++];
    }

    void work() {
        // Stands if an exception ends this thread, so that its file is never taken for downloaded.
        ScopeExit crashed([this] { record(fail("Something went wrong. Try again.")); });
        auto storage = http_client(app_);
        while (const auto* const fetch = next_fetch()) record(download_with_retries(app_, storage, *fetch, bytes_));
        crashed.dismiss();
    }

    void record(const Result<>& outcome) {
        tally_.update([&](Tally& tally) {
            if (outcome) {
                ++tally.done;
            } else if (!tally.failure) {
                tally.failure = outcome.error();
            }
        });
    }

    void report_until_decided(const DownloadProgress& progress) {
        Progress told{.files_total = fetches_.size()};
        for (const auto& fetch : fetches_) told.bytes_total += fetch.size;

        auto& clock = app_.network_clock;
        while (told.files_done < told.files_total && !clock.stopped()) {
            const auto has_news = [&](const Tally& tally) { return tally.failure || tally.done > told.files_done; };
            const bool news = tally_.wait_for(clock, progress_period, has_news);
            if (tally_.lock()->failure) return;

            auto next = told;
            // Reports one file at a time: with 2 told and 5 done, the next three turns find news
            // at once and tell of 3, 4 and 5.
            if (news) ++next.files_done;
            // The declared sizes may fall short of what is received, so the total caps the count.
            next.bytes_done = std::min(bytes_.load(), told.bytes_total);
            if (std::exchange(told, next) != next) progress(next);
        }
    }

    App& app_;
    const std::vector<Fetch>& fetches_;
    ByteCounter bytes_ = 0;
    Monitor<Tally> tally_;
};

}  // namespace

Result<> download(App& app, const std::string& url, const Path& dest, const std::string& sha256) {
    auto storage = http_client(app);
    ByteCounter counter = 0;
    return download_with_retries(app, storage, {url, dest, sha256}, counter);
}

Result<> download_all(App& app, const std::vector<Fetch>& fetches, std::size_t workers,
                      const DownloadProgress& progress) {
    // Also keeps the clamp below valid, whose upper bound would otherwise be 0 and lie under its
    // lower one.
    if (fetches.empty()) return {};
    return DownloadPool(app, fetches).run(std::clamp<std::size_t>(workers, 1, fetches.size()), progress);
}

}  // namespace vendarilo::collab::transfer
