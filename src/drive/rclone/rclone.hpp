#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/child.hpp"
#include "drive/rclone/location.hpp"
#include "drive/rclone/remote_control.hpp"

// What the drive program is told, and what its log means.
namespace vendarilo::drive::rclone {

struct MountRequest {
    std::string drive_origin;
    std::string user;
    std::string obscured_token;
    std::string location;
    Path cache_dir;
    Rc rc;
    LocationForm form = LocationForm::Folder;
};

/// Anybody on the computer can read a command line, so the secrets are in `env` and `remote`.
struct MountPlan {
    std::vector<std::string> args;
    Environment env;

    /// The drive's settings file, which holds the obscured token and which the program reads on its standard input.
    ///
    /// The program names its cache folder after what it is told outside that file, so the token, obscured anew for
    /// every start, must stay out of the arguments and the environment: otherwise each start would take a new cache
    /// folder and leave the uploads that the last one had not made behind. Everything else that it is told stays
    /// the same for an account.
    std::string remote;
};

MountPlan mount_plan(const MountRequest& request);

enum class ExitKind { Unauthorized, Network, Other };

ExitKind classify_exit(std::string_view output);
bool mentions_blocked(std::string_view output);
bool mentions_winfsp_missing(std::string_view output);

}  // namespace vendarilo::drive::rclone
