/*
 * Packs a toy set for its project folder and describes the result in a manifest. pack_set works on
 * a copy in memory: it finds a place for each sample, copies the bytes there, rewrites the path,
 * and lists files, plug-ins and Packs. The set is written only after that, so that it holds the
 * new paths.
 */
#include "standins/engine/packing.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"

namespace vendarilo::standin {
namespace {

Json blob_entry(const std::string& path, std::string_view bytes) {
    return {{"path", path}, {"sha256", hex(sha256(bytes))}, {"size", bytes.size()}};
}

// Compares whole entries. Two tracks that lack the same sample thus give two "missing" entries,
// because "used_by" differs.
void add_once(Json& list, Json entry) {
    if (std::ranges::count(elements(list), entry) == 0) list.push_back(std::move(entry));
}

// The first part is enough to check, since normal and relative forms keep their ".." parts in
// front. An empty path means that no relative form exists.
bool stays_inside(const Path& relative) { return !relative.empty() && *relative.begin() != ".."; }

std::string place_in_project(const Path& sample, const Path& project_folder) {
    // With the project in /music/song, /music/song/Samples/a.wav becomes Samples/a.wav, while
    // /music/kick.wav becomes ../kick.wav, which leads outside, and so goes to
    // Samples/Imported/kick.wav.
    const auto relative = sample.is_absolute() ? sample.lexically_relative(project_folder) : sample.lexically_normal();
    return stays_inside(relative) ? relative : "Samples/Imported" / sample.filename();
}

/// Null when the sample is nowhere to be found.
Result<Json> collect(const Path& source, const Path& project_folder, const std::string& place) {
    const auto target = project_folder / place;
    const auto present = read_file(target);
    auto bytes = read_file(source);
    // A target that already holds these bytes is left alone. When the source cannot be read, the
    // copy in the project folder stands in for it.
    if (bytes && (!present || *present != *bytes)) TRY(write_atomic(target, *bytes));
    if (!bytes) bytes = present;
    if (!bytes) return Json();

    auto entry = blob_entry(place, *bytes);
    entry["kind"] = "sample";
    return entry;
}

Json listed_entry(const Json& manifest, const std::string& place) {
    for (const auto& entry : elements(member(manifest, "files"))) {
        if (member(entry, "path") == place) return entry;
    }
    return nullptr;
}

}  // namespace

Result<Json> pack_set(const Path& set, const Path& project_folder, const Path& out, const Json& base_manifest) {
    auto packed = TRY(ToySet::read(set));
    Json manifest{{"schema", 1},
                  {"live", {{"creator", packed.creator}, {"release", packed.release()}}},
                  {"tracks", track_entries(packed)}};
    for (const auto* const list : {"files", "factory", "plugins", "missing"}) manifest[list] = Json::array();

    for (auto& track : packed.tracks) {
        for (auto& sample : track.samples) {
            const auto place = place_in_project(sample, project_folder);
            auto entry = TRY(collect(set.parent_path() / sample, project_folder, place));
            if (entry.is_null()) entry = listed_entry(base_manifest, place);
            // A missing sample keeps the path it had in the set. One that the base manifest lists
            // gets its place in the project, although its bytes are not here.
            if (entry.is_null()) {
                add_once(manifest["missing"], {{"path", sample}, {"used_by", track.name}});
            } else {
                add_once(manifest["files"], entry);
                sample = place;
            }
        }
        for (const auto& plugin : track.plugins) {
            add_once(manifest["plugins"], {{"name", plugin.name}, {"format", plugin.format}});
        }
        for (const auto& pack : track.packs) add_once(manifest["factory"], {{"pack", pack}});
    }

    TRY(packed.write(out));
    // ToySet::write stores this same text(), so the digest and size match the file just written.
    manifest["set"] = blob_entry(path_text(out.filename()), packed.text());
    return manifest;
}

Json track_entries(const ToySet& set) {
    auto entries = Json::array();
    for (const auto& track : set.tracks) entries.push_back({{"name", track.name}, {"devices", track.plugins.size()}});
    return entries;
}

}  // namespace vendarilo::standin
