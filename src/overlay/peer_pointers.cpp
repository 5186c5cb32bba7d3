/*
 * Keeps the newest word from each peer in one table, which stays locked while a call works on it.
 * note() writes the entries and draws presses from the run of messages, others() drops the stale
 * and the departed before it pairs people with pointers, and last_press() reads an entry without
 * changing it.
 */
#include "overlay/peer_pointers.hpp"

#include <algorithm>

namespace vendarilo::overlay {

namespace {

/// Far more people than a session has. Pointers also arrive outside live work, when no frame trims the table.
constexpr std::size_t most_peers = 64;

bool is_stale(const Instant& at, Instant now) { return now - at >= 60s; }

}  // namespace

void PeerPointers::note(const std::string& peer, const Json& ptr, Instant now) {
    auto pointer = read_pointer(ptr);
    const auto table = OTHERS.lock();
    // A known peer adds no entry, so it pushes nobody out.
    if (table->size() >= most_peers && !table->contains(peer)) {
        std::erase_if(*table, [&](const auto& entry) { return is_stale(entry.second.at, now); });
        if (table->size() >= most_peers) {
            table->erase(std::ranges::min_element(*table, {}, [](const auto& entry) { return entry.second.at; }));
        }
    }
    auto& seen = (*table)[peer];

    // A press is set once per hold, at the first message with both the button down and a place.
    // Down without a place leaves the hold as it is, so a later message with a place can still set
    // the press.
    if (!pointer || !pointer->down) {
        seen.holds_press = false;
    } else if (pointer->place && !seen.holds_press) {
        seen.press = Press{pointer->place->path, now};
        seen.holds_press = true;
    }
    seen.pointer = std::move(pointer);
    seen.at = now;
}

std::vector<PersonPointing> PeerPointers::others(const std::vector<Person>& people, Instant now) {
    const auto table = OTHERS.lock();
    std::erase_if(*table, [&](const auto& entry) {
        return is_stale(entry.second.at, now) || std::ranges::find(people, entry.first, &Person::peer) == people.end();
    });

    std::vector<PersonPointing> pointing;
    for (const auto& person : people) {
        const auto seen = table->find(person.peer);
        if (seen != table->end() && seen->second.pointer) pointing.push_back({person, *seen->second.pointer});
    }
    return pointing;
}

std::optional<Press> PeerPointers::last_press(const std::string& peer) const {
    const auto table = OTHERS.lock();
    const auto seen = table->find(peer);
    return seen == table->end() ? std::nullopt : seen->second.press;
}

}  // namespace vendarilo::overlay
