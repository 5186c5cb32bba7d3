/*
 * Compares 500 frames over 500 tracks with as many over 50, allowing twelve times the time.
 */
#include "bench/figure.hpp"
#include "bench/overlay_frames.hpp"

int main() {
    using namespace vendarilo::bench;
    return report("overlay-growth", 12, [] {
        OverlayFrames large(500);
        OverlayFrames small(50);
        return time_ratio({.ours = [&] { large.draw(500); }, .theirs = [&] { small.draw(500); }});
    });
}
