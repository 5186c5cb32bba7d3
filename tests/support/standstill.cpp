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

Standstill::Seen where_is(const Threads::Named& thread, const std::vector<SeenWait>& waits) {
    const auto own = std::ranges::find_if(waits, [&](const SeenWait& seen) { return seen.wait.thread == thread.id; });
    if (own == waits.end()) return {thread.name, nullptr, std::nullopt, false};
    std::optional<Duration> left;
    if (own->wait.deadline) left = *own->wait.deadline - own->clock->clock->now();
    return {thread.name, own->clock, left, own->wait.released};
}

std::string describe(const Standstill::Seen& thread) {
    if (!thread.clock) return thread.thread + " is not waiting on a clock";
    if (thread.released) return fmt::format("{} is leaving its wait on the {}", thread.thread, thread.clock->name);
    const auto what = thread.left ? fmt::format("{} ms", *thread.left / 1ms) : std::string("for a bell");
    return fmt::format("{} waits {} on the {}", thread.thread, what, thread.clock->name);
}

}  // namespace

Standstill::Standstill(const Threads& threads, std::vector<NamedClock> clocks)
    : threads_(threads), clocks_(std::move(clocks)) {}

std::vector<Standstill::Seen> Standstill::look() const {
    // The waits of every clock are held still while they are read: a thread that was seen asleep cannot leave its
    // wait meanwhile, so it cannot ring another that was seen asleep before it. A thread that was at work may have,
    // and it may have ended or started another since, so a thread that is not in both counts, before and after the
    // waits were read, was at work, and so was one that started and ended in between.
    const auto started = threads_.started();
    const auto before = threads_.unfinished();
    std::vector<SeenWait> waits;
    std::vector<Seen> seen;
    const auto at_work = [](const Threads::Named& thread) { return Seen{thread.name, nullptr, std::nullopt, false}; };
    const auto among = [](const std::vector<Threads::Named>& threads, const Threads::Named& thread) {
        return std::ranges::any_of(threads, [&](const auto& other) { return other.serial == thread.serial; });
    };
    const std::function<void(std::size_t)> look_from = [&](std::size_t next) {
        if (next == clocks_.size()) {
            const auto after = threads_.unfinished();
            for (const auto& thread : after) {
                seen.push_back(among(before, thread) ? where_is(thread, waits) : at_work(thread));
            }
            for (const auto& thread : before) {
                if (!among(after, thread)) seen.push_back(at_work(thread));
            }
            if (threads_.started() != started) seen.push_back(at_work({{}, 0, "a thread that came and went"}));
            return;
        }
        clocks_[next].clock->look_at_waits([&](const std::vector<ManualClock::Waiting>& found) {
            for (const auto& wait : found) waits.push_back({&clocks_[next], wait});
            look_from(next + 1);
        });
    };
    look_from(0);
    return seen;
}

bool stuck(const std::vector<Standstill::Seen>& threads) {
    return std::ranges::all_of(threads, &Standstill::Seen::asleep);
}

std::string describe(const std::vector<Standstill::Seen>& threads) {
    if (threads.empty()) return "no thread is left";
    std::vector<std::string> each;
    for (const auto& thread : threads) each.push_back(describe(thread));
    return join(each, ", ");
}

}  // namespace vendarilo::test
