/*
 * Sets up a seat whose eight peers point at the last tracks, then ticks it with a moving mouse and
 * counts the reads. The constructor draws once, so `draw` starts with the pointers already shown.
 */
#include "bench/overlay_frames.hpp"

namespace vendarilo::bench {
namespace {

constexpr int peers = 8;

std::string track_name(int number) { return fmt::format("Track {}", number); }

/// Scrolled down to the last tracks, which a search from the top reaches last.
standin::WindowLayout arrangement_of(int tracks) {
    // 500 tracks scroll by 60 * 492 = 29520. Fewer tracks than peers would make this negative.
    standin::WindowLayout layout{
        .frame = {0, 0, 1800, 1100}, .view = "arranger", .tracks = {}, .scroll = 60.0 * (tracks - peers)};
    for (int number = 0; number < tracks; ++number) layout.tracks.push_back(track_name(number));
    return layout;
}

}  // namespace

OverlayFrames::OverlayFrames(int tracks) : seat_(arrangement_of(tracks)) {
    std::vector<Json> pointers;
    for (int peer = 0; peer < peers; ++peer) {
        const auto track = track_name(tracks - 1 - peer);
        const auto volume = overlay::point_at(seat_.live.rect_of({"Arrangement", track, "Track Volume"}), 0.5, 0.5);
        // Even peers point at the volume control, odd ones at x 700 on the same height.
        pointers.push_back(seat_.point_at(peer % 2 == 0 ? volume : ScreenPoint{700, volume.y}));
    }

    seat_.roster.peers.clear();
    for (const auto& ptr : pointers) {
        const auto peer = fmt::format("p{}", seat_.roster.peers.size());
        seat_.roster.peers.push_back({{"peer", peer}});
        seat_.overlay.pointers.note(peer, ptr, seat_.clock.now());
    }
    seat_.tick_later();
    if (seat_.painted()[0].size() != peers) test::abandon("not every pointer is drawn");
}

int OverlayFrames::draw(int frames) {
    // Drops the reads of the setup and of earlier draws.
    seat_.live.reads = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // Runs from 400 to 899 and starts over, so the mouse moves between successive frames.
        seat_.desktop.state.lock()->mouse->x = 400 + frame % 500;
        seat_.tick();
    }
    return seat_.live.reads;
}

}  // namespace vendarilo::bench
