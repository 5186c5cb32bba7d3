#pragma once

// When the service answers the check page but its pages then fail, going back to the check page would go round and
// round. These count the rounds.
namespace vendarilo {

class FailedPages {
public:
    /// How many of the service's pages may fail in a row, each after the check page let it through, before the check
    /// page stays and offers Retry.
    static constexpr int round_trips = 3;

    /// Whether the check page is to stay, rather than let the page through at once.
    bool note_failure() { return ++in_a_row_ > round_trips; }

    void note_answer() { in_a_row_ = 0; }

private:
    int in_a_row_ = 0;
};

}  // namespace vendarilo
