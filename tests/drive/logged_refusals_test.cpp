#include "tests/drive/logged_refusals.hpp"

#include <atomic>

#include "base/files.hpp"
#include "drive/cache.hpp"
#include "drive/rclone/sidecar.hpp"
#include "standins/service/drive.hpp"
#include "tests/drive/drive_fixture.hpp"
#include "tests/drive/support/real_drive.hpp"

namespace vendarilo::test {
namespace {

/// The real rclone, mounted without supervision, while the drive refuses one request after another.
class LoggedRefusals : public DriveFixture, public testing::WithParamInterface<standin::Drive::Wording> {
protected:
    LoggedRefusals() {
        service.add_account("ann@example.com", "dev_ann");
        run_in_real_time(app.threads, computer.clock);
        for (const auto status : logged_statuses) server.put(fmt::format("Folder-{}/Song.als", status), "song");
        server.set_wording(GetParam());
    }

    void SetUp() override { require_fuse(); }

    MountJanitor janitor{computer.home.path()};
    standin::Service service;
    Path on_server = computer.home / "server";
    standin::Drive server{service, on_server};
    Guarded<std::vector<LoggedRefusal>> logged;
    // Read by the thread that takes the program's lines.
    std::atomic<Situation> now = Listing;
    std::atomic<int> refused_with = 0;

    drive::rclone::Rc mount() {
        const auto program = must(drive::rclone::rclone_path(app));
        auto mounted = mount_with_real_program(
            app,
            {service.origin(), "ann@example.com", must(drive::rclone::obscure(app, program, "dev_ann")), location,
             drive::account_cache_dir(drive::vfs_root(app), "ann@example.com")},
            [&](std::string_view line) { take(line); });
        program_ = std::move(mounted.program);
        return mounted.rc;
    }

    void refuse(Situation situation, int status, std::string method = "*") {
        now = situation;
        refused_with = status;
        server.set_refusing(status, std::move(method));
    }

    bool has_logged(std::string_view piece) {
        return eventually([&] {
            const auto lines = logged.copy();
            return std::ranges::any_of(lines, [&](const LoggedRefusal& entry) {
                return entry.status == refused_with && entry.situation == now && contains(entry.line, piece);
            });
        });
    }

    drive::rclone::MountChild program_;

private:
    /// Without the time in front, and with the place of the drive in general terms.
    void take(std::string_view line) {
        const auto at = line.find("ERROR : ");
        if (at == std::string_view::npos) return;
        const auto text = replace_all(std::string(line.substr(at)), location.native(), "{location}");
        logged.lock()->push_back({refused_with.load(), now.load(), text});
    }
};

TEST_P(LoggedRefusals, AreTheLinesThatTheProgramPrints) {
    const auto rc = mount();
    for (const auto status : logged_statuses) {
        refuse(Listing, status);
        EXPECT_FALSE(folder_items(location / fmt::format("Folder-{}", status)));
        ASSERT_TRUE(has_logged("couldn't list files"));
    }

    // Each upload is let through after its refusal, and done before the next, so that no retry strays into another.
    for (const auto status : logged_statuses) {
        const auto name = fmt::format("Up-{}.als", status);
        refuse(Upload, status, "PUT");
        must(overwrite_file(location / name, "more than ten bytes"));
        ASSERT_TRUE(has_logged(name + ": vfs cache: failed to upload"));
        server.set_refusing(std::nullopt);
        ASSERT_TRUE(eventually([&] { return path_exists(on_server / name); }));
    }

    refuse(Quit, 0);
    server.set_refusing(std::nullopt);
    must(rc.call(app.network_clock, "core/quit", Json::object()));
    program_.child->wait();
    program_.tail->wait_until_closed(app.network_clock, 5s);

    // A line may come late, in the next refusal, so only the lines are compared.
    std::vector<std::string> recorded;
    std::vector<std::string> certain;
    for (const auto& entry : logged_refusals) {
        if (entry.wording != GetParam()) continue;
        recorded.push_back(entry.line);
        if (entry.situation != Stat) certain.push_back(entry.line);
    }
    std::vector<std::string> seen;
    for (const auto& entry : logged.copy()) seen.push_back(entry.line);
    EXPECT_THAT(seen, testing::IsSubsetOf(recorded));
    EXPECT_THAT(seen, testing::IsSupersetOf(certain));
}

INSTANTIATE_TEST_SUITE_P(
    Wordings, LoggedRefusals,
    testing::Values(standin::Drive::Wording{true, Body::Empty}, standin::Drive::Wording{true, Body::Text},
                    standin::Drive::Wording{true, Body::Xml}, standin::Drive::Wording{false, Body::Empty},
                    standin::Drive::Wording{false, Body::Text}, standin::Drive::Wording{false, Body::Xml}));

}  // namespace
}  // namespace vendarilo::test
