// vendarilo-standin-live [--port N]: the stand-in Live of this HOME, until it is told to end by a signal.

#include <csignal>

#include "base/child.hpp"
#include "base/log.hpp"
#include "standins/live/live.hpp"

namespace vendarilo::standin {
namespace {

Result<Live::Options> options_from(const std::vector<std::string>& arguments) {
    Live::Options options{.home = process_environment()["HOME"]};
    if (arguments.empty()) return options;

    const auto port = parse_integer<std::uint16_t>(arguments.back());
    if (arguments.size() != 2 || arguments.front() != "--port" || !port) {
        return fail("Usage: vendarilo-standin-live [--port N]");
    }
    options.port = *port;
    return options;
}

Result<> run(const std::vector<std::string>& arguments) {
    // Blocked before any thread starts, so that only the wait below takes them.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    Live live(TRY(options_from(arguments)));
    TRY(live.launch());
    live.connect();

    int taken = 0;
    sigwait(&endings, &taken);
    return {};
}

}  // namespace
}  // namespace vendarilo::standin

int main(int argc, char** argv) {
    vendarilo::ignore_broken_pipes();
    const auto ran = vendarilo::standin::run({argv + 1, argv + argc});
    if (!ran) vendarilo::write_log_line(ran.error());
    return ran ? 0 : 1;
}
