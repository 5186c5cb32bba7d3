#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/json_fields.hpp"
#include "collab/state/collab.hpp"

// What a project folder keeps of shared sounds: their audio, and the record of those that this user shared.
namespace vendarilo::collab::sounds {

/// One audio file of a shared sound.
struct SoundFile {
    std::string sha;
    std::uint64_t size = 0;
    std::string ext;

    /// A real digest and an audio extension. One that comes from another person becomes a path only after this.
    bool usable() const;

    static constexpr bool json_also_from_list = true;
    static auto json_fields() {
        return fields(field("sha", &SoundFile::sha), field("size", &SoundFile::size), field("ext", &SoundFile::ext));
    }
};

/// In lower case and without the dot.
bool is_audio_extension(std::string_view ext);

/// Where the file's copy lies. It is named by its content, so one copy serves every sound that uses it.
Path sound_file(const Path& folder, const SoundFile& file);

/// Whether that copy is there. Its size is compared, and its content is taken on trust.
bool has_copy(const Path& folder, const SoundFile& file);

/// A sound that this user shared, kept so that the next live work can offer it without freezing the track again.
struct Shared {
    std::string device;
    Json clips;

    /// The script's own check on the track.
    std::string sum;

    static auto json_fields() {
        return fields(field("device", &Shared::device), field("clips", &Shared::clips), field("sum", &Shared::sum));
    }
};

/// By the track's name, since its id lasts only as long as Live has the set open. Of a name given twice the last
/// entry stays: a damaged file would read as empty, and the next share would write it over without the others.
using SharedSounds = std::map<std::string, Shared>;

Path shared_file(const Path& folder);

/// A file that cannot be used reads as empty.
SharedSounds all_shared(const Path& folder);

/// Both replace a damaged file, and fail on one that cannot be read.
Result<> record_shared(Collab& collab, const Path& folder, const std::string& name, const Shared& sound);
Result<> forget_shared(Collab& collab, const Path& folder, const std::string& name);

}  // namespace vendarilo::collab::sounds
