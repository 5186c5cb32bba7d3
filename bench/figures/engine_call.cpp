/*
 * Compares a thousand fingerprints through one engine client with the same calls under
 * `VENDARILO_ENGINE_ONE_SHOT`, and allows ours a fifth of the time.
 */
#include "bench/figure.hpp"
#include "collab/engine/client.hpp"
#include "standins/engine/toy_set.hpp"
#include "tests/support/computer.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    const auto thousand_calls = [](bool one_shot) {
        // Made anew each turn, so this setup counts in the time of both sides.
        test::Computer computer;
        if (one_shot) computer.app.launch.environment["VENDARILO_ENGINE_ONE_SHOT"] = "1";
        const auto set = computer.home / "Song.als";
        test::must(standin::ToySet{.tracks = {{"Bass", "C G"}}}.write(set));

        collab::engine::Client engine(computer.app);
        for (int call = 0; call < 1000; ++call) test::must(engine.fingerprint(set));
    };
    return report("engine-call", 0.2, [&] {
        return time_ratio(
            {.ours = [&] { thousand_calls(false); }, .theirs = [&] { thousand_calls(true); }, .rounds = 3});
    });
}
