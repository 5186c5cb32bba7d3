/*
 * Gives the drive tests a signed-in computer, a drive manager that has not been started and a
 * shell that records what the manager tells it. The computer owns both the shell and the manager,
 * and the fixture only keeps references to them.
 */
#pragma once

#include "drive/mount_manager.hpp"
#include "host/folders.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo {

inline void PrintTo(const drive::MountState& state, std::ostream* out) {
    *out << "state " << state.kind << " (" << state.tray_status(true) << ")";
}

namespace test {

/// A shell that only takes note.
class RecordingListener final : public drive::DriveListener {
public:
    struct Rejection {
        std::uint64_t generation = 0;
        std::optional<std::string> token;
    };

    // The drive reports from several threads while a test reads, hence the atomic counters and
    // guarded values. The guarded ones keep just the latest call.
    std::atomic<int> state_changes = 0;
    Guarded<std::optional<std::string>> limit_notice;
    Guarded<std::optional<Rejection>> rejection;
    std::atomic<int> app_openings = 0;
    std::atomic<int> setup_openings = 0;

    void state_changed() override { ++state_changes; }
    void set_limit_notice(std::optional<std::string> notice) override { limit_notice.exchange(std::move(notice)); }
    void open_app() override { ++app_openings; }
    void open_setup() override { ++setup_openings; }

    void sign_in_rejected(std::uint64_t generation, const std::optional<std::string>& token) override {
        rejection.exchange(Rejection{generation, token});
    }

    bool was_rejected() const { return rejection.copy().has_value(); }
};

/// Ann's computer, signed in, with a drive that has not been started.
class DriveFixture : public testing::Test {
protected:
    // This body runs after the members below are set up, so the manager already exists when the
    // account signs in.
    DriveFixture() { computer.sign_in("ann@example.com", "dev_ann"); }

    // Declared first because the members below are built from it, and their references are valid
    // only as long as it lives.
    Computer computer;
    App& app = computer.app;
    RecordingListener& shell = computer.own<RecordingListener>();
    drive::MountManager& drive = computer.own<drive::MountManager>(app, shell);

    Path location = computer.home / "Vendarilo";
    Path pid_file = data_dir(app) / "rclone.pid";
};

}  // namespace test
}  // namespace vendarilo
