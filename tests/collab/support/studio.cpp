#include "tests/collab/support/studio.hpp"

#include "base/files.hpp"
#include "collab/engine/manifest.hpp"
#include "collab/kept/kept.hpp"

namespace vendarilo::test {

standin::ToySet Studio::song() {
    return {.tracks = {{"Bass", "C G"}, {.name = "Drums", .notes = "four", .samples = {"Samples/kick.wav"}}}};
}

Studio::Files Studio::song_files() { return {{"Samples/kick.wav", "the kick"}}; }

void Studio::start_project(const standin::ToySet& set, const Files& files) {
    seed_project(set, files);
    // Each copy is taken from the head as it is at this moment, so the version must already be
    // seeded.
    ann.receive_copy();
    bob.receive_copy();
}

void Studio::seed_project(const standin::ToySet& set, const Files& files, standin::Role bobs_role) {
    // Both musicians hold a reference to this string, so storing the id here also tells them which
    // project is meant.
    project = service.add_project(ann.email, "Demo");
    service.add_member(project, bob.email, bobs_role);
    seed_version(ann, set, files);
}

standin::Version Studio::seed_version(const Musician& author, const standin::ToySet& set, const Files& files) {
    return service.add_version(project, author.email,
                               {.set = set.text(), .files = files, .live_release = set.release()});
}

standin::Version Studio::head() const { return must(service.project(project).head()); }

std::vector<standin::Version> Studio::posted_drafts() const {
    return service.project(project).versions_of_kind("draft");
}

standin::ToySet Studio::set_of(const standin::Version& version) const {
    return must(parse_as<standin::ToySet>(service.project(project).set_of(version)));
}

Studio::Files Studio::files_of_head() const {
    const auto blobs = service.project(project).blobs;
    Files contents;
    // The manifest gives each path a digest, and the digest finds the blob, so two paths with
    // equal content read the same blob.
    for (const auto& file : must(from_json<collab::engine::Manifest>(head().manifest)).files) {
        contents[file.path] = *blobs.at(file.sha256);
    }
    return contents;
}

std::vector<std::string> Studio::sets_within_reach(Musician& who) {
    const auto folder = who.folder();
    std::vector<std::string> sets;
    for (const auto& file : must(folder_items(folder))) {
        if (file.extension() == ".als") sets.push_back(content_of(file));
    }
    for (const auto& copy : collab::kept::all(folder, "")) {
        sets.push_back(content_of(collab::kept::copy_path(folder, copy.id)));
    }
    return sets;
}

}  // namespace vendarilo::test
