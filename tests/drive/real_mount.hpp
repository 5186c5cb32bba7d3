#pragma once

#include <csignal>

#include "base/files.hpp"
#include "drive/cache.hpp"
#include "drive/rclone/sidecar.hpp"
#include "standins/service/drive.hpp"
#include "tests/drive/drive_fixture.hpp"
#include "tests/drive/support/real_drive.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {

inline const drive::MountState mounted{drive::MountState::Mounted};

/// The real rclone over FUSE, against real WebDAV.
class RealMount : public DriveFixture {
protected:
    RealMount() {
        service.add_account("ann@example.com", "dev_ann");
        app.config.drive_origin = service.origin();
        run_in_real_time(app.threads, computer.clock);
    }

    void SetUp() override { require_fuse(); }

    MountJanitor janitor{computer.home.path()};
    standin::Service service;
    Path on_server = computer.home / "server";
    standin::Drive server{service, on_server};
    Path account_folder = drive::account_cache_dir(drive::vfs_root(app), "ann@example.com");

    bool reaches(const drive::MountState& state) {
        return eventually([&] { return drive.state() == state; });
    }

    pid_t mount_drive() {
        drive.start(location);
        if (!reaches(mounted)) abandon("the drive is not mounted: " + drive.state().tray_status(true));
        return must(parse_integer<pid_t>(content_of(pid_file)));
    }

    /// Once a program other than `killed` has the drive mounted.
    pid_t remounted_after(pid_t killed) {
        const bool again = eventually([&] {
            const auto now = programs_mounting(location);
            return now.size() == 1 && now[0] != killed && drive.state().kind == drive::MountState::Mounted;
        });
        if (!again) abandon("the drive did not come back: " + drive.state().tray_status(true));
        return programs_mounting(location).front();
    }

    /// As an application that crashed leaves it: a mounted drive that no manager knows, and its pid file.
    drive::rclone::MountChild leftover_program(
        const std::string& email = "ann@example.com",
        const std::function<void(drive::rclone::MountPlan&)>& adjust = [](drive::rclone::MountPlan&) {}) {
        const auto program = must(drive::rclone::rclone_path(app));
        auto leftover = mount_with_real_program(
                            app,
                            {service.origin(), email, must(drive::rclone::obscure(app, program, "dev_ann")), location,
                             drive::account_cache_dir(drive::vfs_root(app), email)},
                            [](std::string_view) {}, adjust)
                            .program;
        put_file(pid_file, std::to_string(leftover.child->pid()));
        return leftover;
    }

    /// The program's records of a file in the cache, or of all files without a name. The program may delete them
    /// meanwhile.
    std::vector<Path> records_of(const std::optional<std::string>& name) {
        std::vector<Path> found;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator item(account_folder / "vfsMeta", error), end;
             !error && item != end; item.increment(error)) {
            if (item->is_regular_file(error) && (!name || item->path().filename() == *name)) {
                found.push_back(item->path());
            }
        }
        return found;
    }

    bool has_unsent_record(const std::optional<std::string>& name) {
        return std::ranges::any_of(records_of(name), [](const Path& record) {
            return contains(read_file(record).value_or(""), R"("Dirty": true)");
        });
    }

    /// Saves a take and kills the program before its write-back delay is over, so that only its cache holds the file.
    /// The kill waits for the program's record of the file: one that comes before can lose the file within rclone.
    std::string save_and_kill(pid_t program, const std::string& name) {
        const auto take = take_of(1 << 20, 7);
        must(overwrite_file(location / name, take));
        EXPECT_TRUE(eventually([&] { return has_unsent_record(name); }));
        ::kill(program, SIGKILL);
        EXPECT_FALSE(path_exists(on_server / name)) << "the program uploaded the file before it died";
        return take;
    }

    static std::string take_of(std::size_t size, int step) {
        std::string take(size, '\0');
        for (std::size_t at = 0; at < take.size(); ++at) take[at] = static_cast<char>(at * step % 251);
        return take;
    }

    bool reaches_the_server(const std::string& name, const std::string& bytes) {
        return eventually([&] { return read_file(on_server / name).value_or("") == bytes; });
    }

    /// The files on the server that recovered copies of this one, such as "Take (recovered {time}).wav".
    std::vector<std::string> recovered_on_server(const Path& name) {
        std::vector<std::string> found;
        const auto opening = path_text(name.parent_path() / name.stem()) + " (recovered ";
        for (const auto& item : files_below(on_server)) {
            if (item.starts_with(opening) && item.ends_with(path_text(name.extension()))) found.push_back(item);
        }
        return found;
    }

    /// Waits for the one recovered copy of the file on the server, with all its bytes, and for the note that names it.
    /// Whether the bytes reach the server under the file's name, or beside it as its one recovered copy: which of the
    /// two depends on whether the program had written the copy's record when it was killed.
    bool reaches_the_server_somehow(const std::string& name, const std::string& bytes) {
        return eventually([&] {
            const auto found = recovered_on_server(name);
            return read_file(on_server / name).value_or("") == bytes ||
                   (found.size() == 1 && read_file(on_server / found.front()).value_or("") == bytes);
        });
    }

    bool is_recovered_whole(const Path& name, const std::string& bytes) {
        const bool there = eventually([&] {
            const auto found = recovered_on_server(name);
            return found.size() == 1 && read_file(on_server / found.front()).value_or("") == bytes;
        });
        if (!there) return false;
        const auto recovered = recovered_on_server(name).front();
        return eventually([&] { return contains(drive.state().note.value_or(""), recovered); });
    }

    void expect_nothing_left() {
        EXPECT_THAT(programs_mounting(location), testing::IsEmpty());
        EXPECT_FALSE(is_mounted(location));
        EXPECT_FALSE(path_exists(pid_file));
    }
};

}  // namespace vendarilo::test
