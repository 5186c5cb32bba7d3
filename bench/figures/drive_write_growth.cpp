// A 16 KiB write into a folder of the mounted drive that holds 1,000 entries, with the change watcher running, against
// the same write by the drive program alone, mounted with the same arguments, that is told to forget the folder as the
// watcher tells it. Each write is uploaded, the feed names it, and before the next round the watcher has passed that on
// to the application's drive program, and the figure to the other. Forgetting a folder makes the program list it again
// at the next write, which no code of ours can spare it: the second row, against a write into a folder of 10, shows
// what that costs. The folders are listed before the first round, which would otherwise pay for the first listing.

#include <thread>

#include "base/file.hpp"
#include "base/files.hpp"
#include "bench/figure.hpp"
#include "drive/cache.hpp"
#include "drive/mount_manager.hpp"
#include "drive/rclone/sidecar.hpp"
#include "standins/service/drive.hpp"
#include "tests/drive/support/real_drive.hpp"
#include "tests/support/computer.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::bench {
namespace {

/// Uploads wait this long after a file is closed, and the watcher asks the feed this often, with some to spare.
constexpr auto settling_time = 4s;

class QuietShell final : public drive::DriveListener {
public:
    void state_changed() override {}
    void set_limit_notice(std::optional<std::string> /*notice*/) override {}
    void sign_in_rejected(std::uint64_t /*generation*/, const std::optional<std::string>& /*token*/) override {}
    void open_app() override {}
    void open_setup() override {}
};

constexpr std::string_view email = "ann@example.com";
constexpr std::string_view token = "dev_ann";

/// The service's drive, which both mounts share, with the folders that they write into.
class Server {
public:
    Server() { service.add_account(std::string(email), std::string(token)); }

    void fill(const std::string& folder, int entries) const {
        for (int entry = 0; entry < entries; ++entry)
            test::put_file(on_server_ / folder / fmt::format("take {}.wav", entry), "");
    }

    /// Writes a new file into the folder of a mount.
    void write_into(const Path& folder) {
        const auto file = test::must(File::create(folder / fmt::format("written {}.wav", written_++)));
        test::must(file.write_all(std::string(16 * 1024, 'x')));
    }

    standin::Service service;

private:
    test::TempFolder folder_;
    Path on_server_ = folder_ / "server";
    standin::Drive drive_{service, on_server_};
    int written_ = 0;
};

/// A computer of the account, on which the clocks run in real time, since the drive program takes real time.
class Computer {
public:
    explicit Computer(const Server& server) {
        computer.sign_in(std::string(email), std::string(token));
        computer.app.config.drive_origin = server.service.origin();
        test::run_in_real_time(computer.app.threads, computer.clock);
    }

    void list(const std::string& folder) const { test::must(folder_items(location / folder)); }

    test::Computer computer;
    Path location = computer.home / "Vendarilo";

private:
    test::MountJanitor janitor_{computer.home.path()};
};

/// The application's drive, with its supervision and its change watcher.
class MountedDrive : public Computer {
public:
    explicit MountedDrive(const Server& server) : Computer(server) {
        manager_.start(location);
        if (!test::eventually([&] { return manager_.state() == drive::MountState{drive::MountState::Mounted}; })) {
            test::abandon("the drive is not mounted: " + manager_.state().tray_status(true));
        }
    }

    ~MountedDrive() { manager_.quit(); }

    MountedDrive(const MountedDrive&) = delete;
    MountedDrive& operator=(const MountedDrive&) = delete;

private:
    QuietShell shell_;
    drive::MountManager manager_{computer.app, shell_};
};

/// The drive program alone, started as the application starts it.
class LoneProgram : public Computer {
public:
    explicit LoneProgram(const Server& server) : Computer(server) {
        auto& app = computer.app;
        const auto program = test::must(drive::rclone::rclone_path(app));
        test::must(create_folders(location));
        const auto plan = drive::rclone::mount_plan({
            .drive_origin = app.config.drive_origin,
            .user = std::string(email),
            .obscured_token = test::must(drive::rclone::obscure(app, program, token)),
            .location = location,
            .cache_dir = drive::account_cache_dir(drive::vfs_root(app), email),
            .rc = rc_,
        });
        process_ = test::must(drive::rclone::spawn_mount(app, program, plan, [](std::string_view /*line*/) {}));
        if (!test::eventually([&] { return test::is_mounted(location); }))
            test::abandon("the drive program did not mount");
    }

    /// What the watcher asks for when the feed names the folder.
    void forget(const std::string& folder) const {
        test::must(rc_.call(computer.app.network_clock, "vfs/forget", {{"dir", folder}}));
    }

private:
    drive::rclone::Rc rc_ = test::must(drive::rclone::Rc::make());
    drive::rclone::MountChild process_;
};

}  // namespace
}  // namespace vendarilo::bench

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report([] {
        Server server;
        server.fill("Large", 1000);
        server.fill("Small", 10);
        MountedDrive ours(server);
        LoneProgram alone(server);
        for (const auto* const computer : std::initializer_list<const Computer*>{&ours, &alone})
            computer->list("Large");
        ours.list("Small");

        const auto timed = [&](const Path& folder, const std::function<void()>& before) {
            return [&server, folder, before] {
                std::this_thread::sleep_for(settling_time);
                before();
                const auto started = std::chrono::steady_clock::now();
                server.write_into(folder);
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            };
        };
        const auto ratios = time_ratios({.ours = timed(ours.location / "Large", [] {}),
                                         .theirs = {timed(alone.location / "Large", [&] { alone.forget("Large"); }),
                                                    timed(ours.location / "Small", [] {})},
                                         .rounds = 21});
        return std::vector<Row>{{"drive-write-growth", ratios.at(0), 1.1},
                                {"drive-write-growth-small", ratios.at(1), std::nullopt}};
    });
}
