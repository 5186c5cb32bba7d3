/*
 * Gathers the audio files that a frozen track plays into the project folder, each named by the
 * hash of its content. The engine lists the clips of the frozen track; each distinct source file
 * is hashed and copied once, and each clip is then described by the hash and its position. The
 * first failure ends the whole collection, but copies already made stay.
 */
#include "collab/sounds/collecting.hpp"

#include <map>

#include "base/atomic_file.hpp"
#include "collab/sounds/sound_files.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::sounds {
namespace {

std::string lower_extension(const Path& file) {
    const auto dotted = to_lower(path_text(file.extension()));
    // Drops the dot, so "Take.WAV" gives "wav"; a file without an extension gives an empty text.
    return dotted.empty() ? dotted : dotted.substr(1);
}

Result<SoundFile> keep_copy(const Path& folder, const Path& source) {
    const auto ext = lower_extension(source);
    if (!is_audio_extension(ext)) return fail("Ableton froze this track to a kind of file Vendarilo cannot share.");

    const auto digest = TRY(transfer::sha256_file(source));
    SoundFile file{digest.sha256, digest.size, ext};
    if (!has_copy(folder, file)) TRY(copy_atomic(source, sound_file(folder, file)));
    return file;
}

Json clip_object(const engine::FrozenClip& clip, const SoundFile& file) {
    return {{"sha", file.sha}, {"size", file.size}, {"ext", file.ext},      {"at", clip.at},
            {"len", clip.len}, {"from", clip.from}, {"warped", clip.warped}};
}

}  // namespace

Result<Made> collect(Collab& collab, const Place& place, std::uint64_t track_index) {
    const auto frozen = TRY(collab.engine.frozen(place.set, track_index));
    Made made;
    std::map<std::string, SoundFile> copies;
    for (const auto& clip : frozen.clips) {
        // Three clips that play two files give two uploads and three clip objects.
        if (!copies.contains(clip.file)) {
            const auto file = TRY(keep_copy(place.folder, clip.file));
            made.uploads.push_back({sound_file(place.folder, file), file.sha, file.size});
            copies[clip.file] = file;
        }
        made.clips.push_back(clip_object(clip, copies[clip.file]));
    }
    return made;
}

}  // namespace vendarilo::collab::sounds
