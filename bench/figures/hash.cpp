#include "bench/figure.hpp"
#include "bench/transfers.hpp"
#include "collab/service/local_files.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("hash", 1.1, [] {
        const test::TempFolder folder;
        const auto file = folder / "large";
        write_random_file(file, 1024 * MiB);
        return time_ratio({.ours = [&] { test::must(collab::transfer::sha256_file(file)); },
                           .theirs = [&] { run_tool({"openssl", "dgst", "-sha256", file}); }});
    });
}
