#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("download-large", 0.6, [] { return download_ratio(8, 128 * MiB); });
}
