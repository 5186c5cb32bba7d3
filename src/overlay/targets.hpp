#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "overlay/peer_pointers.hpp"
#include "overlay/spot.hpp"

namespace vendarilo::overlay {

/// Something to outline: the element that a person last pressed, or their spot.
using Target = std::variant<Steps, Spot>;

struct Followed {
    Person person;

    /// The likelier one first.
    std::vector<Target> targets;
};

/// Works out what the followed person is at. For one thread only.
class Following {
public:
    /// Nothing when nobody is followed, or somebody who is not among the others.
    std::optional<Followed> targets(const Roster& roster, const PeerPointers& pointers, Instant now);

private:
    struct Selected {
        Json state;
        Instant since;
    };

    /// When the person's state became what it is.
    Instant unchanged_since(const std::string& peer, const Json& state, Instant now);

    std::map<std::string, Selected> SELECTED;
};

}  // namespace vendarilo::overlay
