/*
 * Plans first, then acts: the plan compares each listed file with what the folder holds and yields
 * the fetches and the moves, without changing the folder's files. Files that differ are kept,
 * moved aside or written over, as the caller's rule says. A guard set up before the first move
 * refills places that a failure left empty. Callers can compare two versions' lists first, to
 * learn which paths to spare.
 */
#include "collab/flows/fetch.hpp"

#include <map>
#include <unordered_set>

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "collab/events/page_events.hpp"
#include "collab/store/folder.hpp"
#include "collab/transfer/download.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::flows {
namespace {

struct Move {
    Path place;
    Path aside;
};

/// What it takes to give the folder a version's files.
struct Work {
    std::vector<transfer::Fetch> fetches;
    std::vector<Move> moves;
};

/// Only looks: nothing in the folder changes.
Result<Work> plan_work(const Path& folder, transfer::HashCache& cache, const std::vector<api::DownloadFile>& listed,
                       const ExistingFiles& existing) {
    Work work;
    std::unordered_set<std::string> seen;
    for (const auto& file : listed) {
        auto place = TRY(manifest_path(folder, file.path));
        // On a Mac's usual volume, paths that differ only in letter case are one file.
        if (!seen.insert(to_lower(file.path)).second) continue;
        if (cache.matches(place, file.sha256, file.size)) continue;

        if (path_exists(place)) {
            if (existing.rule == ExistingFiles::Keep || existing.spared.contains(file.path)) continue;
            // Under Replace no move is planned, so the old file stays where it is until the
            // download takes its place.
            if (existing.rule == ExistingFiles::SetAside) {
                work.moves.push_back({place, at(existing.aside_folder, file.path)});
            }
        }
        work.fetches.push_back({file.url, std::move(place), file.sha256, file.size});
    }
    return work;
}

/// A place that holds a file has either got its replacement or never lost the original.
void put_back(const std::vector<Move>& moves) {
    for (const auto& move : moves) {
        if (link_info(move.place)) continue;
        if (const auto restored = transfer::keep_aside(move.aside, move.place); !restored) {
            log_line("[collab] could not put {} back: {}", path_text(move.place), restored.error());
        }
    }
}

Result<> download_with_progress(App& app, const std::string& project_id, const std::vector<transfer::Fetch>& fetches,
                                std::uint64_t total) {
    if (total == 0) return {};
    const auto report = [&](const transfer::Progress& progress) {
        // Listed files that need no fetch count as done from the start: with 10 listed and 3 to
        // fetch, the first report says 7 of 10. The plan holds at most one fetch per listed file,
        // so the subtraction cannot wrap.
        events::emit_download(app, project_id, total - fetches.size() + progress.files_done, total, progress.bytes_done,
                              progress.bytes_total);
    };
    transfer::Progress start;
    // Bytes cover just the fetches, unlike the file counts, which cover the whole list.
    for (const auto& fetch : fetches) start.bytes_total += fetch.size;
    report(start);
    return transfer::download_all(app, fetches, transfer::parallel_downloads, report);
}

}  // namespace

std::set<std::string> unchanged_paths(const api::Download& earlier, const api::Download& version) {
    // The views point into `earlier`, which outlives the map. If a path is listed twice, its first
    // digest counts.
    std::map<std::string_view, std::string_view> digests;
    for (const auto& file : earlier.files) digests.emplace(file.path, file.sha256);

    std::set<std::string> paths;
    for (const auto& file : version.files) {
        const auto found = digests.find(file.path);
        if (found != digests.end() && found->second == file.sha256) paths.insert(file.path);
    }
    return paths;
}

Result<> fetch_into(App& app, const std::string& project_id, const Path& folder, transfer::HashCache& cache,
                    const std::vector<api::DownloadFile>& listed, const ExistingFiles& existing) {
    const auto work = TRY(plan_work(folder, cache, listed, existing));

    // This must stand before the moves: if the second move fails, the first file still goes back.
    // It also runs after a success, when the filled places are skipped.
    const ScopeExit fill_empty_places([&] { put_back(work.moves); });
    for (const auto& move : work.moves) TRY(transfer::keep_aside(move.place, move.aside));

    auto downloaded = download_with_progress(app, project_id, work.fetches, listed.size());
    // Saved before the download's result is returned, so a failed download does not cost what the
    // cache holds.
    cache.save();
    return downloaded;
}

Result<> fetch_files(App& app, const std::string& project_id, const Path& folder,
                     const std::vector<api::DownloadFile>& listed, const std::optional<Path>& aside_folder,
                     const std::set<std::string>& spared) {
    transfer::HashCache cache(hashes_file(folder));
    // Without an aside folder `spared` is not needed, because the default rule keeps existing
    // files anyway.
    const auto existing =
        aside_folder ? ExistingFiles{ExistingFiles::SetAside, *aside_folder, spared} : ExistingFiles{};
    return fetch_into(app, project_id, folder, cache, listed, existing);
}

Result<> fetch_set(App& app, const api::Download& version, const Path& to) {
    return transfer::download(app, version.set.url, to, version.set.sha256);
}

}  // namespace vendarilo::collab::flows
