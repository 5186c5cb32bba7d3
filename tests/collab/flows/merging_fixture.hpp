/*
 * Gives merge tests short calls for what a musician does: share, fetch changes, resolve and undo.
 * Each call runs the real flow through that musician's run(), on the project the studio currently
 * holds, and answers are turned into the JSON the page would get. The static helpers prepare a
 * musician's folder and settings or read back what the flows left on disk.
 */
#pragma once

#include "account/settings.hpp"
#include "base/files.hpp"
#include "collab/flows/get_changes.hpp"
#include "collab/flows/resolve.hpp"
#include "collab/flows/share.hpp"
#include "collab/flows/undo.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"
#include "tests/collab/support/studio.hpp"

namespace vendarilo::test {

/// A studio whose musicians exchange their work through the real flows.
class Merging : public Studio {
protected:
    Result<Json> get_changes(Musician& who) {
        return as_page_json(who.run([&] { return collab::flows::get_changes(who.collab, project); }));
    }

    Result<> undo(Musician& who) {
        return who.run([&] { return collab::flows::undo_merge(who.collab, project); });
    }

    Result<Json> resolve(Musician& who, const std::string& merge_id, const Json& choices) {
        return as_page_json(who.run([&] { return collab::flows::resolve(who.collab, project, merge_id, choices); }));
    }

    Result<Json> share(Musician& who, collab::flows::ShareMode::Kind mode = collab::flows::ShareMode::Plain) {
        return as_page_json(who.run([&] { return collab::flows::share_on(who.collab, project, "", false, {mode}); }));
    }

    /// Edits a track, saves, and makes that the head.
    void publish(Musician& who, std::string_view track, std::string notes) {
        who.save(track, std::move(notes));
        const auto answer = must(share(who));
        // Sharing can succeed without making a version, so the answer is checked for an id;
        // otherwise a test would carry on with an unchanged head.
        if (!answer.contains("versionId")) abandon("nothing was shared: " + json_text(answer));
    }

    /// Records a sample, which holds its track's name, and saves.
    static void record(Musician& who, const std::string& track, const std::string& sample) {
        // The sample is written before the set refers to it and is saved. Its content is the
        // track's name, so samples of different tracks differ in bytes. The save also sets the
        // track's notes to "take".
        put_file(who.folder() / sample, track);
        who.live.edit([&](standin::ToySet& set) { set.track(track).samples = {sample}; });
        who.save(track, "take");
    }

    static void merge_in_place(Musician& who) {
        must(update_settings(who.app, [](Settings& settings) { settings.collab_merged_set_in_place = true; }));
    }

    static std::string outline_of(const Path& set) { return must(standin::ToySet::read(set)).outline(); }

    /// Each as "why: outline", newest first.
    static std::vector<std::string> kept_copies(Musician& who) {
        std::vector<std::string> copies;
        for (const auto& copy : collab::kept::all(who.folder(), "")) {
            // Each copy is read as a set, not just listed, so a comparison covers its content too.
            copies.push_back(copy.why + ": " + outline_of(collab::kept::copy_path(who.folder(), copy.id)));
        }
        return copies;
    }

    static std::vector<std::string> merge_files(Musician& who) { return files_below(collab::merges_dir(who.folder())); }
};

}  // namespace vendarilo::test
