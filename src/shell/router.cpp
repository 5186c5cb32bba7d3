/*
 * Looks a command up by name and runs it on the calling thread, on a thread of its own, or in one
 * run shared by those who ask meanwhile. Each way goes through `answer`, which turns unreadable
 * arguments and exceptions into errors, so that there is something to reply with.
 */
#include "shell/router.hpp"

#include "base/crash.hpp"

namespace vendarilo {
namespace {

constexpr std::string_view gone_sentence = "The page that asked has gone.";

}  // namespace

void Router::handle(const std::string& name, std::string arguments, Reply reply, const std::string& caller) {
    const auto found = commands_.find(name);
    if (found == commands_.end()) return reply(fail("Command {} not found", name));
    // Other threads keep this reference. It stays valid because map entries do not move and none
    // is removed.
    const auto& work = found->second.work;
    switch (found->second.runs) {
        case Runs::AtOnce: return reply(answer(name, work, arguments));

        // A single run at a time, which takes no caller's turn.
        case Runs::Shared:
            if (!join_shared_run(name, std::move(reply))) return;
            threads_.spawn(name, [this, name, &work, arguments = std::move(arguments)] {
                reply_to_shared_run(name, answer(name, work, arguments));
            });
            return;

        case Runs::OffThread: {
            // Must come before `run`, which moves `reply` away; this one keeps a copy.
            auto drop = [reply] { reply(fail(gone_sentence)); };
            auto run = [name, &work, arguments = std::move(arguments), reply = std::move(reply)] {
                reply(answer(name, work, arguments));
            };
            return run_off_thread(caller, {name, std::move(run), std::move(drop)});
        }
    }
}

void Router::keep_only(const std::string& caller) {
    std::vector<Call> dropped;
    for (auto& [each, its] : *turns_.lock()) {
        if (each == caller) continue;
        std::ranges::move(its.waiting, std::back_inserter(dropped));
        // The entry itself stays, since the caller's running calls still look it up in `serve`.
        its.waiting.clear();
    }
    for (const auto& call : dropped) run_catching("a dropped command's reply", call.drop);
}

bool Router::join_shared_run(const std::string& name, Reply reply) {
    const auto runs = shared_runs_.lock();
    const auto [run, first] = runs->try_emplace(name);
    run->second.push_back(std::move(reply));
    return first;
}

void Router::reply_to_shared_run(const std::string& name, const Answer& answer) {
    const auto replies = [&] {
        const auto runs = shared_runs_.lock();
        // Taking the entry out ends the run: a call that comes later finds none and starts a new
        // one.
        auto waiting = runs->extract(name);
        return std::move(waiting.mapped());
    }();
    for (const auto& reply : replies) run_catching("a command's reply", [&] { reply(answer); });
}

void Router::run_off_thread(const std::string& caller, Call call) {
    {
        const auto turns = turns_.lock();
        auto& its = (*turns)[caller];
        if (its.running == most_running) return its.waiting.push_back(std::move(call));
        ++its.running;
    }
    // Copied first, as the call is moved into the thread's function within the same statement.
    auto name = call.name;
    threads_.spawn(std::move(name),
                   [this, caller, call = std::move(call)]() mutable { serve(caller, std::move(call)); });
}

void Router::serve(const std::string& caller, Call call) {
    for (;;) {
        // A reply that throws still frees the turn; what a command throws is caught within the call.
        run_catching("a command's reply", call.run);
        const auto turns = turns_.lock();
        auto& its = turns->at(caller);
        if (its.waiting.empty()) {
            // The count falls only when nobody waits. With 64 running and one waiting, the first
            // thread to finish takes that call over and the count stays 64. The last one out
            // removes the entry, so that past documents do not pile up.
            if (--its.running == 0) turns->erase(caller);
            return;
        }
        call = std::move(its.waiting.front());
        its.waiting.pop_front();
    }
}

Answer Router::answer(const std::string& name, const Work& work, std::string_view arguments) {
    const auto reader = TRY(ArgumentReader::parse(name, arguments));
    // Stands if the work throws, since the assignment below then never happens.
    Answer outcome = fail("Something went wrong. Try again.");
    run_catching(name, [&] { outcome = work(reader); });
    return outcome;
}

}  // namespace vendarilo
