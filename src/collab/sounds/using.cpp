/*
 * Gets the audio of a shared-sound row onto a track. The row's files are checked, those without a
 * copy in the folder are downloaded through links that the project's API gives out, and the Live
 * script is then asked to place them by path. Turning a sound on goes through the same steps as a
 * fetch for a new row. The session's rows and the user's choices are shared state that may change
 * during a download, so both are read again before anything is placed.
 */
#include "collab/sounds/using.hpp"

#include <algorithm>

#include "collab/sounds/context.hpp"
#include "collab/sounds/requests.hpp"
#include "collab/sounds/sound_files.hpp"
#include "collab/transfer/download.hpp"
#include "collab/transfer/upload.hpp"

namespace vendarilo::collab::sounds {
namespace {

using SoundFiles = std::vector<SoundFile>;

struct Link {
    std::string sha256;
    std::string url;

    static auto json_fields() { return fields(field("sha256", &Link::sha256), field("url", &Link::url)); }
};

struct Links {
    std::vector<Link> files;

    static auto json_fields() { return fields(field("files", &Links::files)); }
};

// One unusable entry rejects the whole row. The test for an empty list is needed because `all_of`
// is true of no files, and the script would then be asked to place nothing.
Result<SoundFiles> usable_files(const Json& row) {
    auto files = from_json<SoundFiles>(member(row, "files"));
    if (!files || files->empty() || !std::ranges::all_of(*files, &SoundFile::usable)) return fail(cannot_play);
    return files;
}

Result<Links> links_to(App& app, const std::string& project_id, const SoundFiles& files) {
    transfer::BlobList blobs;
    for (const auto& file : files) blobs.files.push_back({file.sha, file.size});
    const auto api = TRY(Api::from_sign_in(app));
    return TRY(api.post<Links>(api::project_path(project_id, "/blobs/links"), as_json(blobs)));
}

Result<> fetch(App& app, const std::string& project_id, const Path& folder, const SoundFiles& files) {
    auto needed = files;
    // Files whose copy is already there are dropped first, so a sound that is wholly on disk makes
    // no request.
    std::erase_if(needed, [&](const SoundFile& file) { return has_copy(folder, file); });
    if (needed.empty()) return {};

    const auto links = TRY(links_to(app, project_id, needed)).files;
    std::vector<transfer::Fetch> fetches;
    for (const auto& file : needed) {
        // Links are matched by digest, so their order in the answer does not matter. One missing
        // link fails the whole fetch before any download begins.
        const auto link = std::ranges::find(links, file.sha, &Link::sha256);
        if (link == links.end()) return fail("The shared sound is not in the project any more.");
        fetches.push_back({link->url, sound_file(folder, file), file.sha, file.size});
    }
    return transfer::download_all(app, fetches, transfer::parallel_downloads);
}

Json paths_of(const Path& folder, const SoundFiles& files) {
    auto paths = Json::object();
    for (const auto& file : files) paths[file.sha] = path_text(sound_file(folder, file));
    return paths;
}

Result<> fetch_and_place(Collab& collab, const std::string& project_id, const Path& folder, const std::string& track,
                         const Json& row) {
    const auto files = TRY(usable_files(row));
    TRY(fetch(collab.app, project_id, folder, files));

    // A newer row has a fetch of its own.
    const auto latest = sound_row(collab, project_id, track);
    // If revision 3 was downloaded and the session now shows revision 4, this ends as a success
    // without placing the older sound.
    if (!latest || member(*latest, "rev") != member(row, "rev")) return {};
    // Only an explicit "off" stops here; a track without a choice compares unequal to false and
    // goes on.
    if (sound_choice_for(collab, row) == false) return {};

    TRY(ask(collab.live, "place", {{"track", track}, {"paths", paths_of(folder, files)}}));
    return {};
}

}  // namespace

Result<> get(Collab& collab, const std::string& project_id, const Path& folder, const Json& row) {
    const auto track = text_of(member(row, "track")).value_or("");
    note(collab, track, {.work = "getting"});
    return note_outcome(collab, track, fetch_and_place(collab, project_id, folder, track, row));
}

Result<> choose(Collab& collab, const std::string& project_id, const std::string& track, bool on) {
    const auto place = TRY(here(collab, project_id));
    // Stored before the script is asked, so a fetch still under way finds the "off" at its last
    // check.
    collab.BOOK.lock()->choices[track] = on;
    if (!on) {
        TRY(ask(collab.live, "remove", {{"track", track}}));
        note(collab, track, {});
        return {};
    }

    const auto row = sound_row(collab, project_id, track);
    if (!row || member(*row, "from").is_null()) return fail(track_is_gone);
    return get(collab, project_id, place.folder, *row);
}

}  // namespace vendarilo::collab::sounds
