#pragma once

#include "collab/live_session/ending.hpp"
#include "collab/live_session/join.hpp"
#include "collab/sounds/sharing.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {

/// The song has a track "Keys", whose plug-in Ann has and Bob lacks.
class SoundStudio : public Studio {
protected:
    SoundStudio() {
        must(bob.engine.set_missing_plugins({"Grand"}));
        auto set = song();
        set.tracks.push_back({.name = "Keys", .notes = "Am", .plugins = {{"Grand", "bright"}}});
        start_project(set);
    }

    /// Returns once the session is live and its first rows have been followed up.
    void join(Musician& musician, std::source_location where = std::source_location::current()) {
        musician.page.forget();
        must(collab::live_session::join(musician.collab, project), where);
        if (!eventually([&] { return musician.collab.BOOK.lock()->lacking.has_value(); }, where)) {
            abandon("no rows came", where);
        }
    }

    /// Only the share's own short waits are skipped, so that its limits cannot run out while Live is at work.
    Result<> share(Musician& musician, std::source_location where = std::source_location::current()) {
        return musician.skipping_waits(
            1s, [&] { return collab::sounds::share(musician.collab, project, keys); }, where);
    }

    /// The track's row as the page has it; null when there is none.
    Json row(const Musician& musician) const {
        return collab::sound_row(musician.collab, project, keys).value_or(nullptr);
    }

    /// The requests of that kind that the musician's Live script has had.
    static std::vector<Json> requests(Musician& musician, const std::string& what) {
        // The script notes a request after answering it, and takes one at a time: a later answer shows that it has.
        must(musician.collab.live.run_check(1h));
        auto all = musician.live.script().received("sound");
        std::erase_if(all, [&](const Json& request) { return member(request, "do") != what; });
        return all;
    }

    /// The audio that plays on the track in the musician's Live.
    std::string heard_by(Musician& musician) const {
        std::string audio;
        auto placed = musician.live.session().placed();
        for (const auto& path : placed[keys]) audio += content_of(must(text_of(path)));
        return audio;
    }

    [[nodiscard]] bool comes_to_hear(Musician& musician, const std::string& notes,
                                     std::source_location where = std::source_location::current()) const {
        return eventually([&] { return heard_by(musician) == "the sound of Keys: " + notes; }, where);
    }

    const std::string keys = standin::ScriptSession::track_id("Keys");
};

}  // namespace vendarilo::test
