#include "shell/router.hpp"

#include "base/crash.hpp"

namespace vendarilo {

void Router::handle(const std::string& name, std::string arguments, Reply reply) const {
    const auto found = commands_.find(name);
    if (found == commands_.end()) return reply(fail("Command {} not found", name));

    auto call = [name, &work = found->second.work, arguments = std::move(arguments), reply = std::move(reply)] {
        reply(answer(name, work, arguments));
    };
    if (found->second.runs == Runs::AtOnce) return call();
    threads_.spawn(name, std::move(call));
}

Answer Router::answer(const std::string& name, const Work& work, std::string_view arguments) {
    const auto reader = TRY(ArgumentReader::parse(name, arguments));
    Answer outcome = fail("Something went wrong. Try again.");
    run_catching(name, [&] { outcome = work(reader); });
    return outcome;
}

}  // namespace vendarilo
