#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/child.hpp"
#include "drive/location.hpp"
#include "drive/remote_control.hpp"

// What the drive program is told, and what its log means.
namespace vendarilo::rclone {

struct MountRequest {
    std::string drive_origin;
    std::string user;
    std::string obscured_token;
    std::string location;
    Path cache_dir;
    sidecar::Rc rc;
    LocationForm form = LocationForm::Folder;
};

/// The secrets are all in `env`, since anybody on the computer can read a command line.
struct MountPlan {
    std::vector<std::string> args;
    Environment env;
};

MountPlan mount_plan(const MountRequest& request);

enum class ExitKind { Unauthorized, Network, Other };

ExitKind classify_exit(std::string_view output);
bool mentions_blocked(std::string_view output);
bool mentions_winfsp_missing(std::string_view output);

}  // namespace vendarilo::rclone
