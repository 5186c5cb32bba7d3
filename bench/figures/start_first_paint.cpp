#include "bench/window/start_up.hpp"

int main() {
    using namespace vendarilo::bench;
    return report("start-first-paint", 1.1, [] { return start_up_ratio(StartMoment::FirstPixels); });
}
