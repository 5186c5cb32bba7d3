#include "tests/support/expect.hpp"

#include <algorithm>
#include <thread>

#include "base/log.hpp"
#include "tests/support/vain_waits.hpp"

namespace vendarilo::test {

void abandon(std::string_view why, std::source_location where) {
    throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), why));
}

Json json(std::string_view text, std::source_location where) { return must(parse_json(text), where); }

bool eventually(const std::function<bool()>& holds, std::source_location where) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (Duration pause = 100us; !holds(); pause = std::min<Duration>(2 * pause, 20ms)) {
        if (std::chrono::steady_clock::now() > deadline) {
            log_line("{}:{}: waited {} s in vain", where.file_name(), where.line(), patience / 1s);
            return false;
        }
        // Most waits end within the first pauses, before it is worth looking at every thread.
        if (pause >= 5ms) {
            // The condition is read again after the look, for the last thing that the threads did before it; and
            // a condition that moves a clock as it is read may yet come true.
            const auto moves = clock_moves();
            if (const auto why = why_nothing_can_move(); why && !holds() && clock_moves() == moves) {
                log_line("{}:{}: waits in vain, since nothing can move: {}", where.file_name(), where.line(), *why);
                return false;
            }
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace vendarilo::test
