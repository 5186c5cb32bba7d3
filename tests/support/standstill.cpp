#include "tests/support/standstill.hpp"

#include <algorithm>
#include <functional>

#include "base/files.hpp"
#include "base/text.hpp"

namespace vendarilo::test {
namespace {

struct SeenWait {
    const Standstill::NamedClock* clock;
    Clock::Waiting wait;
};

/// Whether the kernel has the process asleep. One that was told to end, or was woken by anything else, is at work
/// whatever the test knows of it: it may be on its way to closing its output.
bool is_asleep(pid_t pid) {
    const auto stat = read_file(fmt::format("/proc/{}/stat", pid));
    if (!stat) return false;
    // The state follows the command's name, which is in brackets and may hold anything.
    const auto name_end = stat->rfind(')');
    return name_end != std::string::npos && stat->substr(name_end).starts_with(") S ");
}

bool judged_idle(const std::function<bool(pid_t)>& process_is_idle, pid_t pid) {
    return process_is_idle && process_is_idle(pid) && is_asleep(pid);
}

Standstill::Seen where_is(const Threads::Named& thread, const std::vector<SeenWait>& waits,
                          const std::function<bool(pid_t)>& process_is_idle) {
    const auto own = std::ranges::find_if(waits, [&](const SeenWait& seen) { return seen.wait.thread == thread.id; });
    if (own == waits.end()) return {thread.name, nullptr, std::nullopt, false};
    std::optional<Duration> left;
    if (own->wait.deadline) left = *own->wait.deadline - own->clock->clock->now();
    const auto writer = own->wait.writer;
    const bool may_write = writer && !judged_idle(process_is_idle, *writer);
    return {thread.name, own->clock, left, own->wait.released, own->wait.awaited_input, writer, may_write, thread.id};
}

Standstill::Seen at_work(std::string what) { return {std::move(what), nullptr, std::nullopt, false}; }

std::string describe(const Standstill::Seen& thread) {
    if (!thread.clock) return thread.thread + " is not waiting on a clock";
    if (!thread.awaited_input.empty()) {
        if (thread.released) return fmt::format("{} has got {}", thread.thread, thread.awaited_input);
        if (!thread.writer) return fmt::format("{} waits for {}", thread.thread, thread.awaited_input);
        return fmt::format("{} waits for {} of process {}, which {}", thread.thread, thread.awaited_input,
                           *thread.writer, thread.writer_may_write ? "may still write" : "is idle");
    }
    if (thread.released) return fmt::format("{} is leaving its wait on the {}", thread.thread, thread.clock->name);
    const auto what = thread.left ? fmt::format("{} ms", *thread.left / 1ms) : std::string("for a bell");
    return fmt::format("{} waits {} on the {}", thread.thread, what, thread.clock->name);
}

/// The threads of one group, as they were seen before the waits were read.
struct Before {
    const Standstill::Group* group;
    std::uint64_t started;
    std::vector<Threads::Named> unfinished;
};

}  // namespace

Standstill::Standstill(const Threads& threads, std::vector<NamedClock> clocks) { watch({&threads, std::move(clocks)}); }

void Standstill::watch(Group group) {
    const std::scoped_lock lock(mutex_);
    groups_.push_back(std::move(group));
}

void Standstill::watch(UnwatchedWork work) {
    const std::scoped_lock lock(mutex_);
    unwatched_.push_back(std::move(work));
}

void Standstill::judge_processes_by(std::function<bool(pid_t)> idle) {
    const std::scoped_lock lock(mutex_);
    process_judges_.push_back(std::move(idle));
    process_is_idle_ = [this](pid_t pid) {
        return std::ranges::any_of(process_judges_, [&](const auto& judge) { return judge(pid); });
    };
}

bool Standstill::judges_idle(pid_t child) const {
    const std::scoped_lock lock(mutex_);
    return judged_idle(process_is_idle_, child);
}

std::vector<Standstill::Seen> Standstill::look() const {
    const std::scoped_lock lock(mutex_);
    // The waits of every clock are held still while they are read: a thread that was seen asleep cannot leave its
    // wait meanwhile, so it cannot ring another that was seen asleep before it, nor write to one that was seen waiting
    // for input. A thread that was at work may have, and it may have ended or started another since, so a thread that
    // is not in both counts, before and after the waits were read, was at work, and so was one that started and ended
    // in between.
    std::vector<Before> before;
    std::vector<const NamedClock*> clocks;
    for (const auto& group : groups_) {
        const auto started = group.threads->started();
        before.push_back({&group, started, group.threads->unfinished()});
        for (const auto& clock : group.clocks) clocks.push_back(&clock);
    }
    std::vector<SeenWait> waits;
    std::vector<Seen> seen;
    const auto among = [](const std::vector<Threads::Named>& threads, const Threads::Named& thread) {
        return std::ranges::any_of(threads, [&](const auto& other) { return other.serial == thread.serial; });
    };
    const auto look_after = [&] {
        for (const auto& work : unwatched_) {
            if (auto name = work()) seen.push_back(at_work(std::move(*name)));
        }
        for (const auto& [group, started, unfinished] : before) {
            const auto after = group->threads->unfinished();
            for (const auto& thread : after) {
                seen.push_back(among(unfinished, thread) ? where_is(thread, waits, process_is_idle_)
                                                         : at_work(thread.name));
            }
            for (const auto& thread : unfinished) {
                if (!among(after, thread)) seen.push_back(at_work(thread.name));
            }
            if (group->threads->started() != started) seen.push_back(at_work("a thread that came and went"));
        }
    };
    const std::function<void(std::size_t)> look_from = [&](std::size_t next) {
        if (next == clocks.size()) return look_after();
        clocks[next]->clock->look_at_waits([&](const std::vector<Clock::Waiting>& found) {
            for (const auto& wait : found) waits.push_back({clocks[next], wait});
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
