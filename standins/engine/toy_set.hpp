#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/json_fields.hpp"
#include "base/path.hpp"

// The sets that the stand-in engine and the stand-in Live work on: small JSON files of our own, named *.als.
namespace vendarilo::standin {

struct ToyPlugin {
    std::string name;

    /// Its settings. A Live that lacks the plug-in saves it without them.
    std::string data;
    std::string format = "VST3";

    bool operator==(const ToyPlugin&) const = default;
    static auto json_fields() {
        return fields(field("name", &ToyPlugin::name), field("data", &ToyPlugin::data).or_default(),
                      field("format", &ToyPlugin::format).or_default());
    }
};

/// A clip of a frozen track.
struct ToyClip {
    /// Absolute, or relative to the set's folder.
    std::string file;
    double at = 0;
    double len = 4;
    double from = 0;
    bool warped = false;

    bool operator==(const ToyClip&) const = default;
    static auto json_fields() {
        return fields(field("file", &ToyClip::file), field("at", &ToyClip::at), field("len", &ToyClip::len),
                      field("from", &ToyClip::from), field("warped", &ToyClip::warped));
    }
};

struct ToyTrack {
    /// What makes it the same track in another version of the set.
    std::string name;

    /// Any text: the musician's work.
    std::string notes;

    /// Absolute, or relative to the set's folder. Packing collects them in the project folder.
    std::vector<std::string> samples;
    std::vector<ToyPlugin> plugins;

    /// The factory Packs that it uses.
    std::vector<std::string> packs;

    /// Empty unless the track is frozen.
    std::vector<ToyClip> frozen;

    bool operator==(const ToyTrack&) const = default;
    static auto json_fields() {
        return fields(field("name", &ToyTrack::name), field("notes", &ToyTrack::notes).or_default(),
                      field("samples", &ToyTrack::samples).omit_empty(),
                      field("plugins", &ToyTrack::plugins).omit_empty(), field("packs", &ToyTrack::packs).omit_empty(),
                      field("frozen", &ToyTrack::frozen).omit_empty());
    }
};

/// `ToySet{.tracks = {{"Bass", "C G"}, {.name = "Drums", .samples = {"Samples/kick.wav"}}}}.write(path)`
struct ToySet {
    std::vector<ToyTrack> tracks;

    /// Sets of different releases do not merge.
    std::string creator = "Ableton Live 12.1.5";

    /// Changes the file and not the fingerprint, as saving without an edit does.
    std::uint64_t saves = 0;

    /// Fails for anything but a toy set, and says so for a real Live set.
    static Result<ToySet> read(const Path& path);

    /// Replaces the file whole, creating its folder.
    Result<> write(const Path& path) const;
    std::string text() const;

    /// Null when there is none of that name.
    const ToyTrack* find(std::string_view name) const;

    /// The track of that name, added at the end when there is none: `set.track("Keys").notes = "Am";`
    ToyTrack& track(std::string_view name);
    void remove_track(std::string_view name);

    /// "Bass: C G, Drums: four": each track's name and notes, for comparing what two sets hold.
    std::string outline() const;

    /// "12.1"
    std::string release() const;

    /// The same for the same tracks, wherever their samples lie.
    std::string fingerprint() const;

    /// {"tracks": their names, "returns": [], "scenes": []}
    Json uids() const;

    static auto json_fields() {
        return fields(field("creator", &ToySet::creator), field("saves", &ToySet::saves).or_default(),
                      field("toyTracks", &ToySet::tracks));
    }
};

/// Whether two tracks hold the same work, wherever their samples lie. Null stands for no track.
bool same_work(const ToyTrack* a, const ToyTrack* b);

}  // namespace vendarilo::standin
