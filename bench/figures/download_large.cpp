/*
 * Reports the ratio for a few large downloads, at most 1.1.
 */
#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("download-large", 1.1, [] { return download_ratio(8, 128 * MiB); });
}
