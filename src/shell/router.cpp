#include "shell/router.hpp"

#include "base/crash.hpp"

namespace vendarilo {

void Router::handle(const std::string& name, std::string arguments, Reply reply) {
    const auto found = commands_.find(name);
    if (found == commands_.end()) return reply(fail("Command {} not found", name));

    auto call = [name, &work = found->second.work, arguments = std::move(arguments), reply = std::move(reply)] {
        reply(answer(name, work, arguments));
    };
    if (found->second.runs == Runs::AtOnce) return call();
    run_off_thread(name, std::move(call));
}

void Router::run_off_thread(const std::string& name, Call call) {
    {
        const auto turns = turns_.lock();
        if (turns->running == most_running) return turns->waiting.push_back(std::move(call));
        ++turns->running;
    }
    threads_.spawn(name, [this, call = std::move(call)]() mutable { serve(std::move(call)); });
}

void Router::serve(Call call) {
    while (call) {
        // A reply that throws still frees the turn; what a command throws is caught within the call.
        run_catching("a command's reply", call);
        const auto turns = turns_.lock();
        if (turns->waiting.empty()) {
            --turns->running;
            return;
        }
        call = std::move(turns->waiting.front());
        turns->waiting.pop_front();
    }
}

Answer Router::answer(const std::string& name, const Work& work, std::string_view arguments) {
    const auto reader = TRY(ArgumentReader::parse(name, arguments));
    Answer outcome = fail("Something went wrong. Try again.");
    run_catching(name, [&] { outcome = work(reader); });
    return outcome;
}

}  // namespace vendarilo
