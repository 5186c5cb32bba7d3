/*
 * Reports the ratio for many small downloads, at most 1.1.
 */
#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("download-small", 1.1, [] { return download_ratio(2000, 64 * KiB); });
}
