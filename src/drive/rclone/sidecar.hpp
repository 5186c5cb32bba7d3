#pragma once

#include <memory>
#include <string>

#include "drive/rclone/error_output.hpp"
#include "drive/rclone/rclone.hpp"
#include "host/app.hpp"

// Running the drive program, which lies beside the application's executable.
namespace vendarilo::drive::rclone {

Result<Path> rclone_path(const App& app);

/// The form in which the program wants a password. The token travels over its standard input only.
Result<std::string> obscure(App& app, const Path& program, std::string_view token);

struct MountChild {
    std::shared_ptr<Child> child;
    std::shared_ptr<Tail> tail;
};

/// Starts a mount, and a thread that reads its log for as long as it runs.
Result<MountChild> spawn_mount(App& app, const Path& program, const MountPlan& plan, LineHandler on_line);

}  // namespace vendarilo::drive::rclone
