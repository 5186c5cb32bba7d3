#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "collab/drafts/queue.hpp"
#include "collab/service/api.hpp"
#include "collab/state/collab.hpp"
#include "collab/store/state.hpp"
#include "standins/engine/engine_control.hpp"
#include "standins/live/live.hpp"
#include "standins/service/service.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {

/// One person at work: a computer that is signed in to the stand-in service, with the stand-in Live in front,
/// connected to the application and hearing its key presses.
///
/// The link is wired as in the application. The drafts worker and the status poll run only when a test starts them,
/// so nothing reaches the service behind a test's back.
class Musician : public Computer {
    // These come first, since the link that `live` connects to is started with them.
    standin::Service& service_;
    const std::string& project_;
    std::atomic<int> saves_reported_ = 0;
    std::atomic<int> saves_handled_ = 0;
    std::atomic<bool> aside_ = false;

    /// The stand-in service's threads, apart from the application's: neither its waits on the clocks nor `stand_aside`
    /// wait for them, but `eventually` does.
    Standstill service_waits_{service_.threads(), {{"stand-in service's clock", &service_.clock(), false}}};
    VainWaitJudge service_judge_{service_waits_};

public:
    /// "ann" is ann@example.com. The members that speak of "the project" mean the one whose id `project` holds when
    /// they are called.
    Musician(standin::Service& service, const std::string& project, const std::string& name);
    ~Musician();

    const std::string email;
    collab::Collab collab{app};
    standin::EngineControl engine{home.path()};
    standin::Live live;

    /// Lays down a copy of the project's head without running any flow, and opens its set in Live.
    void receive_copy();

    /// Saves in Live and lets the quiet time pass: when it returns, the save's draft is queued.
    void save(std::source_location where = std::source_location::current());

    /// Edits or adds a track first.
    void save(std::string_view track, std::string notes, std::source_location where = std::source_location::current());

    /// Live loads the set and saves it with the change at once, before this application can have heard of the load.
    void load_and_save(const Path& set, const std::function<void(standin::ToySet&)>& change,
                       std::source_location where = std::source_location::current());

    /// Lets the quiet time pass for the saves that have been reported so far, and waits for their drafts.
    void settle_saves(std::source_location where = std::source_location::current());

    /// Uploads the queued drafts, as the worker would.
    Result<> upload_drafts();

    /// Takes the project's lock for its copy, as a flow does.
    collab::HeldProject hold();

    /// Runs a flow to its end, letting the waits between the tries of a transfer pass at once. During a live session,
    /// whose own short waits repeat, time races ahead for as long as the flow takes.
    template <class Flow>
    auto run(Flow flow) {
        return skipping_waits(10s, std::move(flow));
    }

    /// Lists another project first, at the folder of this copy: what a registry kept from before the folder was
    /// deleted and another project of the same name took it.
    void list_earlier_project_here(const std::string& project_id);

    /// For the parent of a fork whose child runs this application on the same disk: once the work that the parent's
    /// application has begun is done, it hears nothing of what Live reports until `restart`, and so writes nothing of
    /// its own in the child's folders. A thread at work in the fork would go on in the parent only.
    void stand_aside(std::source_location where = std::source_location::current());

    /// Quits the application and starts it again a minute later. Live stays as it is, and connects again.
    void restart(std::source_location where = std::source_location::current());

    // The project's copy, as it is on disk now.
    Path folder();
    collab::State state();
    collab::drafts::Queue queue();
    Path set_path();
    standin::ToySet set();

    collab::Api api();

    /// What the page has been told so far: each error as "code: message", and the steps of progress without repeats.
    std::vector<std::string> errors();
    std::vector<std::string> steps();

private:
    std::uint16_t listen();
    void put_live_in_front();

    /// Waits until the save that `saving` makes in Live is reported, and its draft queued.
    void await_save(const std::function<Result<>()>& saving, std::source_location where);
};

}  // namespace vendarilo::test
