/*
 * Mounts with the real rclone and finds or removes what such a mount leaves behind, using Linux's
 * `/proc` and FUSE. `mount_with_real_program` returns once the folder shows up in the mount table,
 * and `MountJanitor` cleans up below a folder. `run_in_real_time` keeps a manual clock moving
 * meanwhile, as a real program does not wait for it.
 */
#include "tests/drive/support/real_drive.hpp"

#include <fcntl.h>

#include "base/files.hpp"
#include "base/run_program.hpp"
#include "tests/support/build_folders.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {

void require_fuse() {
    // Opened for reading and writing as a mount would, because the device may exist and still be
    // barred to this user.
    const auto device = File::open_with("/dev/fuse", O_RDWR);
    if (device) return;
    const auto why = "This test mounts a drive, and /dev/fuse cannot be opened: " + device.error().message;
    // Both macros only leave this function. Called from `SetUp`, they also keep the test's body
    // from running.
    if (process_environment().contains("CI")) FAIL() << why;
    GTEST_SKIP() << why;
}

bool is_mounted(const Path& folder) {
    // The table writes a blank as `\040`, so `/tmp/My Drive` is sought as `/tmp/My\040Drive`. The
    // blanks around it keep `/tmp/a` from matching `/tmp/a/b`.
    return contains(must(read_file("/proc/self/mounts")), " " + replace_all(folder.native(), " ", "\\040") + " ");
}

std::vector<pid_t> programs_mounting(const Path& folder) {
    std::vector<pid_t> found;
    for (const auto& process : must(folder_items("/proc"))) {
        const auto pid = parse_integer<pid_t>(process.filename().native());
        if (!pid) continue;
        // A process may end between the listing and this read. It then counts as having no words.
        const auto command_line = read_file(process / "cmdline").value_or("");
        const auto words = split(command_line, '\0');
        if (words.size() > 3 && words[1] == "mount" && words[3] == folder.native()) found.push_back(*pid);
    }

    // A program's own child looks like it until that has started its helper.
    const auto all = found;
    // Drops each process whose parent is also in the list. The check needs the copy in `all`,
    // since `erase_if` moves elements of `found` while it runs. The line's end in the pattern
    // keeps parent 12 from matching 123.
    std::erase_if(found, [&](pid_t pid) {
        const auto status = read_file(fmt::format("/proc/{}/status", pid)).value_or("");
        return std::ranges::any_of(all,
                                   [&](pid_t other) { return contains(status, fmt::format("PPid:\t{}\n", other)); });
    });
    return found;
}

MountedProgram mount_with_real_program(App& app, drive::rclone::MountRequest request,
                                       drive::rclone::LineHandler on_line,
                                       const std::function<void(drive::rclone::MountPlan&)>& adjust) {
    constexpr int starts = 3;
    const auto program = must(drive::rclone::rclone_path(app));
    const Path location = request.location;
    must(create_folders(location));
    for (int start = 1;; ++start) {
        // Made anew for each start, so that a retry gets another port.
        request.rc = must(drive::rclone::Rc::make());
        auto plan = drive::rclone::mount_plan(request);
        adjust(plan);
        auto mounted = must(drive::rclone::spawn_mount(app, program, plan, on_line));
        std::optional<ExitStatus> ended;
        const bool settled = eventually([&] {
            if (is_mounted(location)) return true;
            ended = mounted.child->try_wait();
            return ended.has_value();
        });
        if (settled && !ended) return {request.rc, std::move(mounted)};
        // The end of the log may still be on its way when the process has exited, and the reason
        // is looked for there.
        if (ended) mounted.tail->wait_until_closed(app.network_clock, 5s);
        const auto log = mounted.tail->text();
        // Only a taken port is worth another start, and only up to the third. A program that
        // neither mounted nor ended is given up at once.
        if (!ended || !contains(log, "address already in use") || start == starts) abandon(log);
    }
}

MountJanitor::MountJanitor(const Path& folder) {
    // An orphan in a group of its own, which survives whatever ends this process and then sees its input close.
    constexpr const char* script = R"(exec 3<&0; (read -r _ <&3; exec "$0" "$1") &)";
    // After `-c` and the script the shell takes the next words as `$0` and `$1`: the clean-up
    // program and the folder.
    child_ = must(Child::spawn({.program = "/bin/sh",
                                .arguments = {"-c", script, source_folder() / "standins/drive/clean-up", folder},
                                .input = Stream::Pipe,
                                .output = Stream::Pipe,
                                .own_process_group = true}));
}

MountJanitor::~MountJanitor() {
    // Closing the input ends the orphan's `read`, which starts the clean-up. Its output is then
    // read to the end, so that the clean-up is done before the destructor returns.
    child_->input() = File();
    std::ignore = collect_output(*child_);
}

// The thread ends only when the clock is stopped, so stop it before waiting for the threads, and
// keep it alive until then.
void run_in_real_time(Threads& threads, ManualClock& clock) {
    threads.spawn("running a manual clock", [&clock] {
        while (!clock.stopped()) {
            std::this_thread::sleep_for(5ms);
            clock.advance(5ms);
        }
    });
}

}  // namespace vendarilo::test
