// A 16 KiB write into a folder of the mounted drive that holds 1,000 entries, against one that holds 10, with the
// change watcher running. Each write is uploaded, the feed names it, and before the next round the watcher has passed
// that on to the drive program. Both folders are listed before the first round, which would otherwise pay for the
// program's first listing of the large one.

#include <thread>

#include "base/file.hpp"
#include "base/files.hpp"
#include "bench/figure.hpp"
#include "drive/mount_manager.hpp"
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

class MountedDrive {
public:
    MountedDrive() {
        service_.add_account("ann@example.com", "dev_ann");
        computer_.sign_in("ann@example.com", "dev_ann");
        computer_.app.config.drive_origin = service_.origin();
        test::run_in_real_time(computer_.app.threads, computer_.clock);
    }

    ~MountedDrive() { manager_.quit(); }

    MountedDrive(const MountedDrive&) = delete;
    MountedDrive& operator=(const MountedDrive&) = delete;

    /// Before the mount, so that its first listing already holds them.
    void fill(const std::string& folder, int entries) const {
        for (int entry = 0; entry < entries; ++entry)
            test::put_file(on_server_ / folder / fmt::format("take {}.wav", entry), "");
    }

    void mount() {
        manager_.start(location_);
        if (!test::eventually([&] { return manager_.state() == drive::MountState{drive::MountState::Mounted}; })) {
            test::abandon("the drive is not mounted: " + manager_.state().tray_status(true));
        }
    }

    void list(const std::string& folder) const { test::must(folder_items(location_ / folder)); }

    void write_into(const std::string& folder) {
        const auto file = test::must(File::create(location_ / folder / fmt::format("written {}.wav", written_++)));
        test::must(file.write_all(std::string(16 * 1024, 'x')));
    }

private:
    test::Computer computer_;
    QuietShell shell_;
    drive::MountManager manager_{computer_.app, shell_};
    test::MountJanitor janitor_{computer_.home.path()};
    standin::Service service_;
    Path on_server_ = computer_.home / "server";
    standin::Drive server_{service_, on_server_};
    Path location_ = computer_.home / "Vendarilo";
    int written_ = 0;
};

}  // namespace
}  // namespace vendarilo::bench

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("drive-write-growth", 3, [] {
        MountedDrive drive;
        drive.fill("Large", 1000);
        drive.fill("Small", 10);
        drive.mount();
        drive.list("Large");
        drive.list("Small");
        return time_ratio({.ours = [&] { drive.write_into("Large"); },
                           .theirs = [&] { drive.write_into("Small"); },
                           .prepare = [] { std::this_thread::sleep_for(settling_time); }});
    });
}
