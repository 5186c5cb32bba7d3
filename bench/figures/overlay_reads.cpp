/*
 * Counts the reads of one frame; a single read misses the target.
 */
#include "bench/figure.hpp"
#include "bench/overlay_frames.hpp"

int main() {
    using namespace vendarilo::bench;
    return report("overlay-reads", 0, [] { return OverlayFrames(500).draw(1); });
}
