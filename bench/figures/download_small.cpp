#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("download-small", 0.9, [] { return download_ratio(2000, 64 * KiB); });
}
