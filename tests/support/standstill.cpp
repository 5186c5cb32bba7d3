#include "tests/support/standstill.hpp"

#include <algorithm>
#include <functional>

#include "base/text.hpp"
#include "tests/support/manual_clock.hpp"

namespace vendarilo::test {
namespace {

struct SeenWait {
    const Standstill::NamedClock* clock;
    ManualClock::Waiting wait;
};

std::optional<std::vector<Standstill::Sleeper>> judge(const std::vector<SeenWait>& waits,
                                                      const std::vector<Threads::Named>& threads) {
    std::vector<Standstill::Sleeper> sleepers;
    for (const auto& thread : threads) {
        const auto own = std::ranges::find_if(waits, [&](const SeenWait& seen) { return seen.wait.thread == thread.id; });
        if (own == waits.end() || own->wait.released) return std::nullopt;
        std::optional<Duration> left;
        if (own->wait.deadline) left = *own->wait.deadline - own->clock->clock->now();
        sleepers.push_back({thread.name, own->clock, left});
    }
    return sleepers;
}

}  // namespace

Standstill::Standstill(const Threads& threads, std::vector<NamedClock> clocks)
    : threads_(threads), clocks_(std::move(clocks)) {}

std::optional<std::vector<Standstill::Sleeper>> Standstill::sleepers() const {
    // The waits of every clock are held still, and the threads counted, at one and the same moment: a thread that
    // was seen asleep cannot leave its wait meanwhile, so it cannot ring another that was seen asleep before it.
    std::vector<SeenWait> waits;
    std::optional<std::vector<Sleeper>> found;
    const std::function<void(std::size_t)> look_from = [&](std::size_t next) {
        if (next == clocks_.size()) {
            found = judge(waits, threads_.unfinished());
            return;
        }
        clocks_[next].clock->look_at_waits([&](const std::vector<ManualClock::Waiting>& seen) {
            for (const auto& wait : seen) waits.push_back({&clocks_[next], wait});
            look_from(next + 1);
        });
    };
    look_from(0);
    return found;
}

std::string describe(const std::vector<Standstill::Sleeper>& sleepers) {
    if (sleepers.empty()) return "no thread is left";
    std::vector<std::string> each;
    for (const auto& sleeper : sleepers) {
        const auto what = sleeper.left ? fmt::format("{} ms", *sleeper.left / 1ms) : std::string("for a bell");
        each.push_back(fmt::format("{} waits {} on the {}", sleeper.thread, what, sleeper.clock->name));
    }
    return join(each, ", ");
}

}  // namespace vendarilo::test
