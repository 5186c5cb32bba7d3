/*
 * Gives a test a drive in the mounted state with a run in progress, where `/bin/sleep` stands for
 * the drive program and an HTTP server in the test for its remote control. `begin_run` starts the
 * process, notes it as a sleeper and hands the drive the server's port. The standstill judges are
 * told about both, so that they can tell when nothing is left to happen.
 */
#pragma once

#include <set>

#include "standins/service/http_server.hpp"
#include "tests/drive/drive_fixture.hpp"

namespace vendarilo::test {

/// A mounted drive without supervision: its process only sleeps, and the test answers on its remote control.
class RunningDrive : public DriveFixture {
protected:
    static constexpr std::uint64_t generation = 0;

    RunningDrive() {
        // A sleeper never does anything by itself, so waiting on it must not count as work in
        // progress.
        computer.standstill.judge_processes_by([this](pid_t pid) { return sleepers_.lock()->contains(pid); });
        computer.standstill.watch(
            {&remote_control.threads(), {{"remote control's clock", &remote_control.clock(), false}}});
        remote_control.route("POST", "/*", [](const standin::Request&) { return standin::Response(); });
        drive.set_state(generation, {drive::MountState::Mounted});
    }

    drive::Running begin_run(
        const Path& program = "/bin/sleep", std::vector<std::string> args = {"300"},
        drive::rclone::LineHandler on_line = [](std::string_view) {}) {
        return must(must(drive.begin_run(generation, [&]() -> Result<drive::Running> {
            auto process = TRY(drive::rclone::spawn_mount(app, program, {.args = std::move(args)}, std::move(on_line)));
            // Another program may well write, so it is not listed as a sleeper.
            if (program == "/bin/sleep") sleepers_.lock()->insert(process.child->pid());
            return drive::Running{{remote_control.port(), "secret"}, process, drive::MountPoint(location.native())};
        })));
    }

    /// The processes that only sleep, and so never write.
    Guarded<std::set<pid_t>> sleepers_;

    ManualClock& clock = computer.clock;
    standin::HttpServer remote_control;
    Standstill remote_control_waits_{remote_control.threads(),
                                     {{"remote control's clock", &remote_control.clock(), false}}};
    VainWaitJudge remote_control_judge_{remote_control_waits_};
    // Last on purpose: members are initialised in this order, and the run needs the sleepers and
    // the server's port. It begins before the constructor's body.
    drive::Running run = begin_run();
};

}  // namespace vendarilo::test
