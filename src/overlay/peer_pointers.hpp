#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/guarded.hpp"
#include "base/time.hpp"
#include "overlay/people.hpp"
#include "overlay/pointer.hpp"

namespace vendarilo::overlay {

/// The element on which a peer last pressed the mouse button, and when word of it arrived.
struct Press {
    Steps path;
    Instant at;
};

struct PersonPointing {
    Person person;
    Theirs pointer;
};

/// The latest pointer of each peer. The Live link's thread writes it and the overlay's reads it.
class PeerPointers {
public:
    /// Takes the `ptr` of a peer's message, whatever it holds. It keeps at most 64 peers: a new one beyond that takes
    /// the place of those not heard of for a minute, or else of the one heard of longest ago.
    void note(const std::string& peer, const Json& ptr, Instant now);

    /// Those of the people who point somewhere. Forgets whoever has left, or has sent nothing for a minute.
    std::vector<PersonPointing> others(const std::vector<Person>& people, Instant now);

    std::optional<Press> last_press(const std::string& peer) const;

private:
    struct Seen {
        std::optional<Theirs> pointer;
        Instant at;
        std::optional<Press> press;

        /// The button is still down from `press`, so dragging does not move that.
        bool holds_press = false;
    };

    Guarded<std::map<std::string, Seen>> OTHERS;
};

}  // namespace vendarilo::overlay
