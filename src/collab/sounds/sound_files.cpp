/*
 * Names the audio copies in a project's metadata folder and keeps the record of shared sounds
 * there, keyed by track name. Changes to the record read the whole file, alter one entry and write
 * it back under one lock.
 */
#include "collab/sounds/sound_files.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::sounds {

bool SoundFile::usable() const {
    // Capital hex digits are refused, so one content has one spelling of its hash and one file
    // name.
    return sha.size() == 64 && std::ranges::all_of(sha, is_hex_digit) && sha == ascii_lower(sha) &&
           is_audio_extension(ext);
}

bool is_audio_extension(std::string_view ext) { return ext == "wav" || ext == "aif" || ext == "aiff" || ext == "flac"; }

Path sound_file(const Path& folder, const SoundFile& file) {
    return meta_dir(folder) / "sounds" / fmt::format("{}.{}", file.sha, file.ext);
}

bool has_copy(const Path& folder, const SoundFile& file) {
    const auto copy = file_info(sound_file(folder, file));
    // Compares the size alone; the content is not hashed again.
    return copy && copy->size == file.size;
}

Path shared_file(const Path& folder) { return meta_dir(folder) / "sounds.json"; }

SharedSounds all_shared(const Path& folder) { return read_json_or_default<SharedSounds>(shared_file(folder)); }

Result<> record_shared(Collab& collab, const Path& folder, const std::string& name, const Shared& sound) {
    // Held from reading to writing. Otherwise two shares could read the same record and the later
    // write would drop the other's entry.
    const std::scoped_lock turn(collab.SHARED_SOUNDS_LOCK);
    auto all = TRY(read_json_to_change<SharedSounds>(shared_file(folder)));
    all[name] = sound;
    return write_json(shared_file(folder), all);
}

Result<> forget_shared(Collab& collab, const Path& folder, const std::string& name) {
    const std::scoped_lock turn(collab.SHARED_SOUNDS_LOCK);
    auto all = TRY(read_json_to_change<SharedSounds>(shared_file(folder)));
    // A name without an entry counts as success and leaves the file untouched.
    if (all.erase(name) == 0) return {};
    return write_json(shared_file(folder), all);
}

}  // namespace vendarilo::collab::sounds
