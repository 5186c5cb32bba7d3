// Live as a process: noticing that it is starting, and having the system hand it a set.

#include "base/run_program.hpp"
#include "collab/events/page_events.hpp"
#include "collab/live_link/live_link.hpp"
#include "host/tools.hpp"

namespace vendarilo::collab::live_link {
namespace {

constexpr Duration watch_period = 3s;

bool live_process_exists(const App& app) {
    // With -f the whole command line is matched, which the pattern needs because it names a path
    // inside the bundle.
    return runs_successfully(tool_command(app, Tool::Pgrep, {"-f", R"(Ableton Live.*\.app/Contents/MacOS/Live)"}));
}

void watch_start(LiveLink& link) {
    bool was_starting = link.snapshot().starting;
    while (link.app().network_clock.sleep_for(watch_period)) {
        // While the script is connected, the search for the process is skipped, and the false
        // passed on clears the launch time.
        link.note_running(!link.connected() && live_process_exists(link.app()));
        const bool starting = link.snapshot().starting;
        if (std::exchange(was_starting, starting) != starting) link.emit_snapshot();
    }
}

}  // namespace

void start(LiveLink& link, Listener listener) {
    link.app().threads.spawn("Live process watch", [&link] { watch_start(link); });
    link.listen(std::move(listener));
}

Result<> open_in_live(LiveLink& link, const std::optional<std::string>& project_id, const Path& set) {
    auto& app = link.app();
    // Read before Live gets the set. With the count at 7, a quick hello makes it 8 and satisfies
    // the wait; a count read afterwards could already be 8, and the wait would miss that hello.
    const auto hellos_before = link.hellos();
    if (!runs_successfully(tool_command(app, Tool::Open, {"--", set.native()}))) {
        return fail("Could not open {} in Live.", path_text(set));
    }
    // `set` and `project_id` are copied because the caller's may be gone by then; `link` is held
    // by reference and must outlive the thread.
    app.threads.spawn("waiting for Live to load a set", [&link, project_id, set, hellos_before] {
        if (link.wait_for_load(set, hellos_before)) return;
        events::emit_error(link.app(), project_id, "open_in_live", not_loaded_sentence(set));
    });
    return {};
}

std::string not_loaded_sentence(const Path& set) {
    return fmt::format("Open {} in Live to continue.", path_text(set.stem()));
}

}  // namespace vendarilo::collab::live_link
