/*
 * Compares our upload of many small files with curl's, at most 1.3, starting a new project before
 * every turn, uncounted.
 */
#include "bench/figure.hpp"
#include "bench/transfers.hpp"

int main() {
    using namespace vendarilo;
    using namespace bench;
    return report("upload-small", 1.3, [] {
        Transfers transfers(2000, 64 * KiB);
        return time_ratio({.ours = [&] { transfers.upload(); },
                           .theirs = [&] { transfers.upload_with_curl(); },
                           .prepare = [&] { transfers.start_new_project(); }});
    });
}
