#pragma once

#include "collab/flows/share.hpp"
#include "collab/live_session/join.hpp"
#include "collab/state/live_work.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {

namespace live_session = collab::live_session;

/// A studio whose project is on both computers, with the moves of live work.
class LiveStudio : public Studio {
protected:
    static constexpr live_session::Consent switching{.to_switch = true};
    static constexpr live_session::Consent keeping{.to_keep = true};

    void SetUp() override { start_project(); }

    Result<Json> join(Musician& who, live_session::Consent consent = {}) {
        return as_page_json(live_session::join(who.collab, project, consent));
    }

    /// Joins, and waits until the page has been told that the session is live.
    Json go_live(Musician& who, live_session::Consent consent = {}) {
        Json answer = must(join(who, consent));
        await_shown(who, "state", "live");
        return answer;
    }

    /// A session that stays "joining" until the test reports as the script.
    void join_with_silent_script(Musician& who) {
        who.live.faults.lock()->ignores_sessions = true;
        must(join(who));
    }

    /// The last view that the page received.
    static Json shown(Musician& who) {
        const auto views = who.page.received("collab://live-session");
        return views.empty() ? Json() : views.back();
    }

    static void await_shown(Musician& who, const std::string& key, const Json& value,
                            std::source_location where = std::source_location::current()) {
        if (!eventually([&] { return member(shown(who), key) == value; }, where)) {
            abandon(json_text(shown(who)), where);
        }
    }

    /// All that the application has sent the script so far, of one type.
    static std::vector<Json> sent(Musician& who, const std::string& type,
                                  std::source_location where = std::source_location::current()) {
        auto& script = who.live.script();
        const auto marks = script.received("mark").size();
        must(who.collab.live.send("mark"), where);
        if (!eventually([&] { return script.received("mark").size() > marks; }, where)) {
            abandon("the script reads no more", where);
        }
        return script.received(type);
    }

    /// The version that the script was last told to start from.
    static Json started_from(Musician& who) {
        return member(member(sent(who, "session").back(), "epoch"), "versionId");
    }

    void share(Musician& who) { must(collab::flows::share_on(who.collab, project, "", false, {})); }

    /// The song with other notes on the bass.
    static standin::ToySet song_with_bass(std::string notes) {
        auto set = song();
        set.track("Bass").notes = std::move(notes);
        return set;
    }
};

}  // namespace vendarilo::test
