#pragma once

#include <memory>
#include <vector>

#include "base/child.hpp"
#include "base/threads.hpp"
#include "tests/support/manual_clock.hpp"

// For tests that mount a drive with the real rclone.
namespace vendarilo::test {

/// Skips the test on a machine without FUSE, or fails it under CI. For a fixture's `SetUp`.
void require_fuse();

bool is_mounted(const Path& folder);

/// The running rclone processes that mount at this folder.
std::vector<pid_t> programs_mounting(const Path& folder);

/// Sees to it that no rclone and no mount stays below a folder: when the object goes, or when this process dies first.
class MountJanitor {
public:
    explicit MountJanitor(const Path& folder);
    ~MountJanitor();

private:
    std::unique_ptr<Child> child_;
};

/// Lets a manual clock run until it is stopped, since a real program takes real time. It falls behind on a loaded
/// machine, which leaves the program more.
void run_in_real_time(Threads& threads, ManualClock& clock);

}  // namespace vendarilo::test
