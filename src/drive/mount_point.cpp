#include "drive/mount_point.hpp"

#include <sys/stat.h>

#include "base/run_program.hpp"
#include "host/tools.hpp"

namespace vendarilo::drive {
namespace {

/// A dead network mount does not refuse a listing, it never answers.
constexpr auto dead_after = 5s;

Path folder_at(std::string_view location) { return without_trailing(trim(location), '/'); }

std::optional<dev_t> device_of(const Path& path) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_dev;
}

bool differs_from_parent(const Path& folder) {
    const auto own = device_of(folder);
    const auto parents = device_of(folder.parent_path());
    return own && parents && own != parents;
}

/// Opening the folder is not enough: the drive program asks the server only for the first entry.
bool can_be_listed(const Path& folder) {
    std::error_code error;
    const std::filesystem::directory_iterator first_entry(folder, error);
    return !error;
}

/// Harmless where nothing is mounted.
void force_unmount(const App& app, const Path& folder) {
    runs_successfully(tool_command(app, Tool::Umount, {"-f", folder}));
}

}  // namespace

MountPoint::MountPoint(std::string_view location)
    : folder_(folder_at(location)), device_before_(device_of(folder_)), was_a_volume_(differs_from_parent(folder_)) {}

bool MountPoint::is_mounted() const { return differs_from_parent(folder_) && device_of(folder_) != device_before_; }

void MountPoint::clear(const App& app) const {
    // A look at a dead mount can hang, so it is risked only to spare the user's own volume.
    if (was_a_volume_ && device_of(folder_) == device_before_) return;
    force_unmount(app, folder_);
}

ListProbe spawn_list_probe(App& app, const Path& folder) {
    auto probe = std::make_shared<ListProbe::element_type>();
    app.threads.spawn("the drive's list probe", [probe, folder] {
        const bool listed = can_be_listed(folder);
        probe->update([&](std::optional<bool>& answer) { answer = listed; });
    });
    return probe;
}

void clear_dead_mount(App& app, std::string_view location) {
    const auto folder = folder_at(location);
    const auto probe = spawn_list_probe(app, folder);
    probe->wait_for(app.network_clock, dead_after,
                    [](const std::optional<bool>& answer) { return answer.has_value(); });
    if (!probe->copy().value_or(false)) force_unmount(app, folder);
}

}  // namespace vendarilo::drive
