#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "collab/api/records.hpp"
#include "collab/transfer/hash_cache.hpp"
#include "host/app.hpp"

namespace vendarilo::collab::flows {

/// What becomes of a file that is at the place of a version's file and holds something else.
struct ExistingFiles {
    enum Rule { Keep, SetAside, Replace };

    Rule rule = Keep;

    /// Where files are set aside, each under its own relative path.
    Path aside_folder;

    /// The listed paths whose files are kept, whatever the rule.
    std::set<std::string> spared;
};

/// The paths at which the version has the same file as the earlier one.
std::set<std::string> unchanged_paths(const api::Download& earlier, const api::Download& version);

/// Brings a version's files into the folder, with "download" progress to the page. One path that may not be written
/// refuses them all before anything is touched. After a failure, each place holds its new file or its old one.
Result<> fetch_into(App& app, const std::string& project_id, const Path& folder, transfer::HashCache& cache,
                    const std::vector<api::DownloadFile>& listed, const ExistingFiles& existing);

/// The same for a project folder, with the project's hash cache. Without a folder to set them aside in, the files
/// that differ are kept.
Result<> fetch_files(App& app, const std::string& project_id, const Path& folder,
                     const std::vector<api::DownloadFile>& listed, const std::optional<Path>& aside_folder = {},
                     const std::set<std::string>& spared = {});

/// Downloads the version's set, without progress.
Result<> fetch_set(App& app, const api::Download& version, const Path& to);

}  // namespace vendarilo::collab::flows
