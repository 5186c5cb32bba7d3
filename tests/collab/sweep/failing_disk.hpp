#pragma once

#include <functional>

#include "base/path.hpp"

namespace vendarilo::test {

/// While it lives, changes to the files below a folder fail as on a full disk. Every file that the application writes
/// reaches its place by a rename, so renames and removals are what is counted and struck. One at a time.
class FailingDisk {
public:
    /// The `nth` change from now on is the first to fail, and `times` in a row do.
    FailingDisk(const Path& folder, int nth, int times);
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
    ~FailingDisk();

    /// The first path whose change failed; empty when none has.
    static std::string struck();
};

}  // namespace vendarilo::test
