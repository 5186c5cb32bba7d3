#pragma once

#include <memory>
#include <vector>

#include "base/child.hpp"
#include "base/threads.hpp"
#include "drive/rclone/rclone.hpp"
#include "drive/rclone/sidecar.hpp"
#include "host/app.hpp"
#include "tests/support/manual_clock.hpp"

// For tests that mount a drive with the real rclone.
namespace vendarilo::test {

/// Skips the test on a machine without FUSE, or fails it under CI. For a fixture's `SetUp`.
void require_fuse();

bool is_mounted(const Path& folder);

/// The running rclone processes that mount at this folder.
std::vector<pid_t> programs_mounting(const Path& folder);

struct MountedProgram {
    drive::rclone::Rc rc;
    drive::rclone::MountChild program;
};

/// Mounts the request's folder with the real program, and abandons the test when it does not come up. Its remote
/// control listens on a port that was free just before the program started, and another process may take that port
/// first: the program then ends, and, as the drive's own supervisor does, it starts again on another port.
MountedProgram mount_with_real_program(
    App& app, drive::rclone::MountRequest request, drive::rclone::LineHandler on_line,
    const std::function<void(drive::rclone::MountPlan&)>& adjust = [](drive::rclone::MountPlan&) {});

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
