#include "tests/support/vain_waits.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "base/files.hpp"

namespace vendarilo::test {
namespace {

struct Judges {
    /// A fork's child has only the thread that forked, and the judges' records of threads it no longer has: it judges
    /// nothing.
    const pid_t process = ::getpid();

    /// Held while looking, which takes the locks of the clocks' waits: a fork waits until the look is over, or its
    /// child would find them taken for good.
    std::mutex mutex;
    std::vector<const Standstill*> standstills;
};

Judges& judges() {
    static Judges all;
    static const int held_across_forks =
        ::pthread_atfork([] { all.mutex.lock(); }, [] { all.mutex.unlock(); }, [] { all.mutex.unlock(); });
    std::ignore = held_across_forks;
    return all;
}

/// Every thread of this process, as the kernel knows them; nothing when they cannot be counted.
std::optional<std::size_t> threads_of_this_process() {
    std::error_code failure;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator each("/proc/self/task", failure), end; !failure && each != end;
         each.increment(failure)) {
        ++count;
    }
    if (failure) return std::nullopt;
    return count;
}

/// The children of this process that have not ended, from what the kernel shows of every process; nothing when it
/// cannot be read.
std::optional<std::vector<pid_t>> living_children() {
    std::error_code failure;
    std::vector<pid_t> children;
    const auto self = ::getpid();
    for (std::filesystem::directory_iterator each("/proc", failure), end; !failure && each != end;
         each.increment(failure)) {
        const auto name = each->path().filename().native();
        pid_t pid = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc{}) continue;
        // The state and the parent follow the command's name, which is in brackets and may hold anything.
        const auto stat = read_file(each->path() / "stat");
        if (!stat) continue;
        const auto name_end = stat->rfind(") ");
        if (name_end == std::string::npos || stat->size() < name_end + 4) continue;
        const char state = (*stat)[name_end + 2];
        const auto parent_at = stat->data() + name_end + 4;
        pid_t parent = 0;
        std::from_chars(parent_at, stat->data() + stat->size(), parent);
        if (parent == self && state != 'Z' && state != 'X') children.push_back(pid);
    }
    if (failure) return std::nullopt;
    return children;
}

std::atomic<std::uint64_t> moves_of_clocks = 0;

}  // namespace

std::uint64_t clock_moves() { return moves_of_clocks; }

void count_clock_move() { ++moves_of_clocks; }

VainWaitJudge::VainWaitJudge(const Standstill& standstill) : standstill_(standstill) {
    auto& all = judges();
    const std::scoped_lock lock(all.mutex);
    all.standstills.push_back(&standstill_);
}

VainWaitJudge::~VainWaitJudge() {
    auto& all = judges();
    if (::getpid() != all.process) return;
    const std::scoped_lock lock(all.mutex);
    std::erase(all.standstills, &standstill_);
}

// The thread sanitizer starts a thread of its own along with the first thread of the process, and keeps it. Before
// that, the count is one short of this, which keeps every wait open.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t sanitizer_threads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr std::size_t sanitizer_threads = 1;
#else
constexpr std::size_t sanitizer_threads = 0;
#endif
#else
constexpr std::size_t sanitizer_threads = 0;
#endif

std::optional<std::string> why_nothing_can_move() {
    auto& all = judges();
    if (::getpid() != all.process) return std::nullopt;
    const std::scoped_lock lock(all.mutex);
    if (all.standstills.empty()) return std::nullopt;

    // A thread that starts or ends meanwhile shows in one count but not in the other.
    const auto threads_before = threads_of_this_process();
    std::vector<Standstill::Seen> seen;
    for (const auto* const standstill : all.standstills) {
        auto threads = standstill->look();
        if (!stuck(threads)) return std::nullopt;
        seen.insert(seen.end(), threads.begin(), threads.end());
    }
    const auto threads_after = threads_of_this_process();

    // Two judges may watch the same stand-in. Besides the threads seen asleep, only the one that waits may be there,
    // and the sanitizer's.
    std::set<std::thread::id> asleep;
    for (const auto& thread : seen) asleep.insert(thread.id);
    if (!threads_before || threads_before != threads_after || *threads_after != asleep.size() + 1 + sanitizer_threads)
        return std::nullopt;

    const auto children = living_children();
    if (!children) return std::nullopt;
    for (const auto child : *children) {
        const auto idle = [&](const Standstill* standstill) { return standstill->judges_idle(child); };
        if (std::ranges::none_of(all.standstills, idle)) return std::nullopt;
    }
    return describe(seen);
}

}  // namespace vendarilo::test
