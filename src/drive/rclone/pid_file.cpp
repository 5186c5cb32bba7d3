#include "drive/rclone/pid_file.hpp"

#include "base/files.hpp"
#include "base/run_program.hpp"
#include "drive/rclone/sidecar.hpp"
#include "host/folders.hpp"
#include "host/tools.hpp"

namespace vendarilo::drive::rclone {
namespace {

/// How often to look whether the program has ended since it was told to, and how long to give it at most. It unmounts
/// first, which takes longer on a busy computer; until it has, the folder still shows the old drive's files.
constexpr auto look_every = 250ms;
constexpr auto longest_end = 30s;

Path pid_file(const App& app) { return data_dir(app) / "rclone.pid"; }

std::optional<std::uint32_t> read_pid_file(const App& app) {
    const auto text = read_file(pid_file(app)).value_or("");
    auto digits = trim(text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    return parse_integer<std::uint32_t>(digits);
}

bool is_drive_program(const App& app, const std::string& pid) {
    const auto program = rclone_path(app);
    if (!program) return false;
    const auto listing = run_program(tool_command(app, Tool::Ps, {"-p", pid, "-o", "comm="}));
    return listing && Path(trim(listing->output)) == *program;
}

}  // namespace

void write_pid_file(const App& app, pid_t pid) {
    std::ignore = create_folders(data_dir(app));
    std::ignore = overwrite_file(pid_file(app), std::to_string(pid));
}

void remove_pid_file(const App& app) { std::ignore = remove_item(pid_file(app)); }

bool end_leftover(App& app, std::optional<pid_t> own) {
    const auto recorded = read_pid_file(app);
    if (!recorded || (own && static_cast<pid_t>(*recorded) == *own)) return false;
    remove_pid_file(app);

    const auto pid = std::to_string(*recorded);
    if (is_drive_program(app, pid)) {
        runs_successfully(tool_command(app, Tool::Kill, {pid}));
        for (Duration waited{}; waited < longest_end && app.clock.sleep_for(look_every); waited += look_every) {
            if (!is_drive_program(app, pid)) break;
        }
    }
    return true;
}

}  // namespace vendarilo::drive::rclone
