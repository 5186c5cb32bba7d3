#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <sys/types.h>

#include "base/monitor.hpp"
#include "base/path.hpp"
#include "host/app.hpp"

namespace vendarilo::drive {

/// A folder on which the drive program is about to mount. It remembers the folder as it was, to tell the program's
/// mount from a volume of the user's that was there before.
class MountPoint {
public:
    explicit MountPoint(std::string_view location);

    const Path& folder() const { return folder_; }

    /// Whether the program's mount has appeared.
    bool is_mounted() const;

    /// Once the program has ended. One that was killed, or quit while a file was open, leaves a dead mount.
    void clear(const App& app) const;

private:
    Path folder_;
    std::optional<dev_t> device_before_;
    bool was_a_volume_;
};

/// Whether the folder could be listed; nothing until that is known.
using ListProbe = std::shared_ptr<Monitor<std::optional<bool>>>;

/// Asks on a thread of its own, since a drive may take minutes to answer.
ListProbe spawn_list_probe(App& app, const Path& folder);

/// For a location whose drive program ended while no application watched: unmounts it unless it still answers.
void clear_dead_mount(App& app, std::string_view location);

}  // namespace vendarilo::drive
