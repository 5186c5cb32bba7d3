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
    /// The program names its folder inside the cache folder after every setting of the drive that it is told outside
    /// that file. So all of them are in it: the token, obscured anew for every start, and the account as the user
    /// happened to spell it would each lead a start to a folder of its own, and strand the uploads that the last one
    /// had not made.
    std::string remote;
};

MountPlan mount_plan(const MountRequest& request);

/// The folder in the cache folder that holds the program's copies, and the one that holds its records of them.
inline constexpr const char* cache_copies = "vfs";
inline constexpr const char* cache_records = "vfsMeta";

/// The name of the drive's folder inside those two.
inline constexpr const char* cache_drive_name = "vendarilo";

enum class ExitKind { Unauthorized, Network, Other };

ExitKind classify_exit(std::string_view output);
bool mentions_blocked(std::string_view output);

/// The files, as paths in the drive, whose copies in the cache the program says it failed to use.
std::vector<std::string> cache_failures(std::string_view output);
bool mentions_winfsp_missing(std::string_view output);

}  // namespace vendarilo::drive::rclone
