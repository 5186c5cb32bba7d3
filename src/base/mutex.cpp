#include "base/mutex.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/log.hpp"

namespace vendarilo {
namespace {

#ifdef VENDARILO_CHECKED_LOCK_ORDER
constexpr bool checks_order = true;
#else
constexpr bool checks_order = true;
#endif

/// The ranked locks that this thread holds, in the order it took them.
std::vector<const Mutex*>& held_by_this_thread() {
    thread_local std::vector<const Mutex*> held;
    return held;
}

/// Before a wait for the mutex, which would never end where two threads break the order against each other.
void check_order(const Mutex& mutex) {
    if (!checks_order || !mutex.rank()) return;
    for (const auto* earlier : held_by_this_thread()) {
        if (earlier->rank()->place >= mutex.rank()->place) {
            log_line("lock order broken: {} taken while {} is held", mutex.rank()->name, earlier->rank()->name);
            std::abort();
        }
    }
}

void note_taken(const Mutex& mutex) {
    if (checks_order && mutex.rank()) held_by_this_thread().push_back(&mutex);
}

void note_released(const Mutex& mutex) {
    if (!checks_order || !mutex.rank()) return;
    auto& held = held_by_this_thread();
    if (const auto found = std::find(held.rbegin(), held.rend(), &mutex); found != held.rend()) {
        held.erase(std::next(found).base());
    }
}

}  // namespace

void Mutex::lock() {
    check_order(*this);
    mutex_.lock();
    note_taken(*this);
}

void Mutex::unlock() {
    note_released(*this);
    mutex_.unlock();
}

// A thread that only tries cannot wait for ever, so it may take a lock out of order.
bool Mutex::try_lock() {
    if (!mutex_.try_lock()) return false;
    note_taken(*this);
    return true;
}

}  // namespace vendarilo
