/*
 * Measures this process's own peak memory after an upload and then a download, at most 48 MiB.
 */
#include <unistd.h>

#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("transfer-mib", 48, [] {
        Transfers transfers(8, 128 * MiB);
        transfers.upload();
        transfers.download();
        return peak_mib(::getpid());
    });
}
