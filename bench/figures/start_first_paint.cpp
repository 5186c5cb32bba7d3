/*
 * Reports the start-up rows for the moment of the first pixels.
 */
#include "bench/window/start_up.hpp"

int main() {
    using namespace vendarilo::bench;
    return report([] { return start_up_rows("start-first-paint", StartMoment::FirstPixels); });
}
