/*
 * Reads, writes and compares toy sets. The file form is JSON text, replaced whole by write.
 * Comparison goes through without_sample_folders, which both same_work and fingerprint use, so a
 * sample that only moved does not count as a change.
 */
#include "standins/engine/toy_set.hpp"

#include <algorithm>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/json_file.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::string_view gzip_magic = "\x1f\x8b";

ToyTrack without_sample_folders(ToyTrack track) {
    // "/lib/kick.wav" and "Samples/Imported/kick.wav" both become "kick.wav".
    for (auto& sample : track.samples) sample = Path(sample).filename();
    return track;
}

}  // namespace

Result<ToySet> ToySet::read(const Path& path) {
    const auto bytes = read_file(path);
    if (!bytes) return could_not_read(path, bytes.error());
    // Tested before parsing, so that a compressed set gets its own message and not a JSON error.
    if (bytes->starts_with(gzip_magic)) {
        return fail("{} is a real Live set, and this stand-in works only on toy sets.", path_text(path));
    }
    auto set = parse_as<ToySet>(*bytes);
    if (!set) return fail("{} is not a toy set: {}", path_text(path), set.error());
    return set;
}

Result<> ToySet::write(const Path& path) const {
    TRY(write_atomic(path, text()));
    // File systems date files by a coarse tick, and a test can save twice within one, which no musician does.
    std::error_code ignored;
    // The content is already in place here, so a failure to set the time does not fail the write.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ignored);
    return {};
}

std::string ToySet::text() const { return serialize(*this, JsonStyle::Pretty).value_or(json_text(*this)); }

// The pointer leads into `tracks`: adding or removing tracks can leave it dangling. With duplicate
// names the first one is found.
const ToyTrack* ToySet::find(std::string_view name) const {
    const auto found = std::ranges::find(tracks, name, &ToyTrack::name);
    return found == tracks.end() ? nullptr : &*found;
}

// The reference is good only until tracks are added or removed, as a later call with a new name
// may do.
ToyTrack& ToySet::track(std::string_view name) {
    const auto found = std::ranges::find(tracks, name, &ToyTrack::name);
    return found == tracks.end() ? tracks.emplace_back(ToyTrack{.name = std::string(name)}) : *found;
}

void ToySet::remove_track(std::string_view name) {
    std::erase_if(tracks, [&](const ToyTrack& track) { return track.name == name; });
}

std::string ToySet::outline() const {
    std::vector<std::string> pieces;
    pieces.reserve(tracks.size());
    for (const auto& track : tracks) pieces.push_back(fmt::format("{}: {}", track.name, track.notes));
    return join(pieces, ", ");
}

std::string ToySet::release() const {
    // A creator that ends in " 12.1.5" gives "12.1.5", then "12", "1" and "5", and so "12.1".
    // Without a dot in the last word the release is empty.
    const auto numbers = split(split(creator, ' ').back(), '.');
    return numbers.size() < 2 ? "" : fmt::format("{}.{}", numbers[0], numbers[1]);
}

std::string ToySet::fingerprint() const {
    Sha256 digest;
    // Only tracks go in, so `saves` and `creator` have no effect. Their order does.
    for (const auto& track : tracks) digest.add(json_text(without_sample_folders(track)));
    return hex(digest.finish());
}

Json ToySet::uids() const {
    auto names = Json::array();
    for (const auto& track : tracks) names.push_back(track.name);
    return {{"tracks", names}, {"returns", Json::array()}, {"scenes", Json::array()}};
}

bool same_work(const ToyTrack* a, const ToyTrack* b) {
    // Two missing tracks are the same; a missing one and a present one are not.
    if (!a || !b) return a == b;
    return without_sample_folders(*a) == without_sample_folders(*b);
}

}  // namespace vendarilo::standin
