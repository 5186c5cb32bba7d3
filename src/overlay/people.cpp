/*
 * Turns a roster into the people to show, and a state into one of three views; rows without a peer
 * are skipped, and other missing fields get defaults.
 */
#include "overlay/people.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "overlay/whole_numbers.hpp"

namespace vendarilo::overlay {
namespace {

// Works on code points, so that no character is cut in two: "Ana Maria" gives "Ana", and a blank
// name gives "Someone".
std::string first_name(const Json& row) {
    const auto name = text_of(member(row, "name")).value_or("");
    const auto characters = code_points(trim_start(name));
    const std::u32string word(characters.begin(), std::ranges::find_if(characters, is_white_space));
    return word.empty() ? "Someone" : from_code_points(word);
}

}  // namespace

std::vector<Person> people(const Roster& roster) {
    const auto own_peer = text_of(member(roster.me, "peer"));
    std::vector<Person> others;
    for (const auto& row : roster.peers) {
        const auto peer = text_of(member(row, "peer"));
        // With no own peer in the roster, nobody is left out as this user.
        if (!peer || peer == own_peer) continue;
        others.push_back({*peer, first_name(row), unsigned_whole(member(row, "color")).value_or(0)});
    }
    return others;
}

View view_in(const Json& state) {
    const auto view = text_of(member(state, "view"));
    if (view == "session") return View::Session;
    return view == "arranger" ? View::Arrangement : View::Other;
}

}  // namespace vendarilo::overlay
