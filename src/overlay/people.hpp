#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collab/state/session.hpp"

namespace vendarilo::overlay {

using collab::Roster;

struct Person {
    std::string peer;

    /// The first word of the person's name.
    std::string name;
    std::uint64_t color = 0;

    bool operator==(const Person&) const = default;
};

/// Everybody but this user.
std::vector<Person> people(const Roster& roster);

/// Live's main view.
enum class View { Session, Arrangement, Other };

/// The view that a row's "state" names.
View view_in(const Json& state);

}  // namespace vendarilo::overlay
