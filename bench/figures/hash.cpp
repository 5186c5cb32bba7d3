/*
 * Compares the processor time of our hashing program with that of `openssl dgst` over one random
 * file of 1 GiB, written before the first turn.
 */
#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("hash", 0.95, [] {
        const test::TempFolder folder;
        const auto file = folder / "large";
        write_random_file(file, 1024 * MiB);
        return time_ratio({.ours = [&] { run_built("bench-hash-file", {file}); },
                           .theirs = [&] { run_tool({"openssl", "dgst", "-sha256", file}); },
                           .cost = Cost::ProcessorTimeOfChildren});
    });
}
