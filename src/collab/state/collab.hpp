#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "collab/engine/client.hpp"
#include "collab/live_link/live_link.hpp"
#include "collab/state/frozen_set.hpp"
#include "collab/state/project_locks.hpp"
#include "collab/state/session.hpp"
#include "collab/state/sound_book.hpp"
#include "collab/state/worker.hpp"
#include "host/app.hpp"
#include "host/lock_order.hpp"

namespace vendarilo::collab {

/// Where the main window was before it became a side panel.
struct PanelBounds {
    PixelPosition position;
    PixelSize size;
    bool maximized = false;
};

/// What this run has seen of Live and a set that the application wrote for it to load.
struct AwaitedLoad {
    /// What the link had heard when Live was asked to load the set, or when this run first found it waiting.
    live_link::Heard asked_at;

    /// A later hello on the same connection named the set while the file was still as the application wrote it.
    bool loaded = false;
};

/// All that the collaboration side remembers while the application runs. It outlives every thread, and any thread may
/// use any member. Its locks take the places of `host/lock_order.hpp`.
class Collab {
public:
    explicit Collab(App& application);

    /// Waits for the project and takes it, for its copy in that folder. A flow holds it from its first read of the
    /// project to its last write. Fails when the folder holds another project by then.
    Result<HeldProject> project_lock(std::string project_id, Path folder) {
        return locks_.hold(std::move(project_id), std::move(folder));
    }

    /// Counts a save of the set with that path key, and gives the count.
    std::uint64_t note_save(const std::string& key);

    /// Whether no save of the set has been noted since the one that got this count.
    bool is_latest_save(const std::string& key, std::uint64_t count) const;

    App& app;
    live_link::LiveLink live;
    engine::Client engine;
    DraftsWorker worker;

    /// Empty while the main window is not a side panel.
    Guarded<std::optional<PanelBounds>> PANEL_BOUNDS;

    /// For each project folder whose written set Live has yet to load, by its path key.
    Guarded<std::map<std::string, AwaitedLoad>> AWAITED_LOADS{LockOrder::awaited_loads};

    /// For the writers of live-ids.json and of sounds.json, who must not wait for a project's lock.
    Mutex LIVE_IDS_LOCK{LockOrder::live_ids};
    Mutex SHARED_SOUNDS_LOCK{LockOrder::shared_sounds};

    /// Held while the live session changes and the script, the page and live-work.json are told of it, so that they all
    /// learn of the changes in the order in which they happened. Those who only read `ACTIVE` do not take it.
    Mutex SESSION_TURN{LockOrder::session_turn};

    /// The refresh at start and the page's command take turns to install the Live script.
    Mutex SCRIPT_INSTALLATION{LockOrder::script_installation};

    /// This computer's one live session. Never held across a message, a request or an event.
    Guarded<std::optional<ActiveSession>> ACTIVE{LockOrder::active};

    /// The number of joins so far.
    std::atomic<std::uint64_t> GENERATION = 0;

    /// The set that autosave is to save as soon as it can.
    Guarded<std::optional<Path>> OWED{LockOrder::owed};

    /// A sound is being prepared in Live, which must get no other key presses meanwhile.
    std::atomic<bool> BUSY = false;

    Guarded<std::optional<FrozenSet>> FROZEN{LockOrder::frozen};
    Guarded<SoundBook> BOOK{LockOrder::book};

private:
    ProjectLocks locks_;
    Guarded<std::map<std::string, std::uint64_t>> saves_;
};

/// For temporary files. It is created by the first write into it.
Path scratch_dir(const App& app);

}  // namespace vendarilo::collab
