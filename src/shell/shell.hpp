#pragma once

#include <atomic>

#include "collab/state/collab.hpp"
#include "drive/mount_manager.hpp"
#include "host/app.hpp"
#include "host/platform.hpp"
#include "overlay/overlay.hpp"
#include "shell/drive_events.hpp"
#include "shell/failed_pages.hpp"
#include "shell/lifecycle.hpp"
#include "shell/monitoring/monitoring.hpp"
#include "shell/page_channel.hpp"
#include "shell/router.hpp"
#include "shell/tray.hpp"
#include "shell/updater/updater.hpp"

namespace vendarilo {

/// All that exists once in the running application. It outlives every thread, so they hold it by reference. Making
/// it starts nothing: `setup` does.
struct Shell {
    App& app;
    const Platform& platform;
    PageChannel& page;

    Router router{app.threads};
    collab::Collab collab{app};
    overlay::Overlay overlay{platform.overlay_window};
    monitoring::Monitoring monitoring{app};
    updater::Updater updater{app, [this] { restart(*this); }};
    Tray tray{*this};
    DriveEvents drive_events{*this};
    drive::MountManager drive{app, drive_events};

    /// For the main thread.
    FailedPages failed_pages;

    /// The application starts again once it has ended.
    std::atomic<bool> relaunches = false;
};

}  // namespace vendarilo
