/*
 * Lists what to outline for the followed person: their last press, their spot or both, ordered by
 * which came later. Following remembers each peer's state and when it first saw it, so the times
 * are those of its own calls.
 */
#include "overlay/targets.hpp"

#include <algorithm>

namespace vendarilo::overlay {
namespace {

/// A change of state that follows a press this closely was caused by it, and the press says more exactly where.
constexpr Duration echo_of_a_press = 1500ms;

const Json& row_of(const Person& person, const Roster& roster) {
    // Dereferences without a check: the person must come from this same roster.
    return *std::ranges::find_if(roster.peers,
                                 [&](const Json& row) { return text_of(member(row, "peer")) == person.peer; });
}

}  // namespace

std::optional<Followed> Following::targets(const Roster& roster, const PeerPointers& pointers, Instant now) {
    if (!roster.following) return std::nullopt;
    const auto others = people(roster);
    const auto person = std::ranges::find(others, *roster.following, &Person::peer);
    if (person == others.end()) return std::nullopt;

    const auto& state = member(row_of(*person, roster), "state");
    const auto changed_at = unchanged_since(person->peer, state, now);
    const auto press = pointers.last_press(person->peer);

    std::vector<Target> targets;
    if (press) targets.emplace_back(press->path);
    if (const auto spot = read_spot(state)) targets.emplace_back(*spot);
    // With a press at 10 s, a state changed at 11 s leaves the press first, and one changed at 12
    // s puts the spot first.
    if (press && changed_at - press->at > echo_of_a_press) std::ranges::reverse(targets);
    return Followed{*person, std::move(targets)};
}

Instant Following::unchanged_since(const std::string& peer, const Json& state, Instant now) {
    const auto known = SELECTED.find(peer);
    if (known != SELECTED.end() && known->second.state == state) return known->second.since;
    SELECTED.insert_or_assign(peer, Selected{state, now});
    return now;
}

}  // namespace vendarilo::overlay
