#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "drive/mount_manager.hpp"

// Uploads that the service refused for their size. The drive program's log is the only place that tells of them.
namespace vendarilo::drive {

struct Limit {
    enum Kind { StorageFull, TooLarge };

    Kind kind = StorageFull;

    /// Of the refused file, without its folders.
    std::string name;

    /// For a file that is too large, the service's own explanation.
    std::string detail;

    std::string tray_notice() const;
    std::string dialog_message() const;
};

std::optional<Limit> find_limit(std::string_view line);

/// Takes the log lines of one drive program of the start with this generation: each limit becomes the tray's notice
/// while that start lasts, and the first of each kind a dialog as well. It never waits for the user.
std::function<void(std::string_view line)> watch_for_limits(MountManager& manager, std::uint64_t generation);

}  // namespace vendarilo::drive
