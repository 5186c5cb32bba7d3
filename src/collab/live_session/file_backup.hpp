#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/path.hpp"
#include "base/result.hpp"

namespace vendarilo::collab::live_session {

/// Some files as they were at one moment, held in memory.
class FileBackup {
public:
    /// Fails on a file that is there and cannot be read.
    static Result<FileBackup> take(const std::vector<Path>& paths);

    /// Rewrites the files that have changed and removes those that did not exist. A failed write is logged.
    void put_back() const;

private:
    std::map<Path, std::optional<std::string>> contents_;
};

}  // namespace vendarilo::collab::live_session
