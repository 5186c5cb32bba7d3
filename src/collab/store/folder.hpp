#pragma once

#include <string>
#include <string_view>

#include "base/path.hpp"
#include "base/result.hpp"
#include "host/app.hpp"

// Where project folders go, how they are named, and what lies where inside one.
namespace vendarilo::collab {

inline constexpr std::string_view meta_name = ".vendarilo";

/// Where new copies go; those of listeners go in the second. Neither is created here.
Path projects_root(const App& app);
Path read_only_root(const App& app);

inline Path meta_dir(const Path& folder) { return folder / meta_name; }
inline Path drafts_dir(const Path& folder) { return meta_dir(folder) / "drafts"; }
inline Path before_merge_dir(const Path& folder) { return meta_dir(folder) / "before-merge"; }
inline Path merges_dir(const Path& folder) { return meta_dir(folder) / "merge"; }

/// What an undo record in before-merge has appended to its name once its merge has been undone or taken back.
inline constexpr std::string_view undone_ending = ".undone.json";

/// The packed set and the manifest of the version that the copy is based on.
inline Path base_set_file(const Path& folder) { return meta_dir(folder) / "base.als"; }
inline Path base_manifest_file(const Path& folder) { return meta_dir(folder) / "base-manifest.json"; }

inline Path state_file(const Path& folder) { return meta_dir(folder) / "state.json"; }
inline Path hashes_file(const Path& folder) { return meta_dir(folder) / "hashes.json"; }

/// Creates the metadata folders and marks the Live project.
Result<> make_meta(const Path& folder);

/// Creates the subfolder by which Live knows a project folder.
Result<> mark_live_project(const Path& folder);

/// A "/"-separated path below the folder. It checks nothing: a path from outside goes through `manifest_path`.
Path at(const Path& folder, std::string_view relative);

/// Like `at`, but refuses a path that could leave the folder or reach the metadata.
Result<Path> manifest_path(const Path& folder, std::string_view relative);

/// Names made from people's text are cut to this many characters, so that they read the same on every system.
inline constexpr std::size_t longest_name = 80;

/// No name that the application makes is longer, in bytes: that leaves room for the ending of a temporary file
/// beside it (".tmp", ".part").
inline constexpr std::size_t longest_name_bytes = longest_file_name - 5;

/// A file or folder name that is good on every collaborator's system, followed by `ending` as it is: never empty, cut
/// to `longest_name` characters, and with the ending within `longest_name_bytes`.
std::string safe_name(std::string_view name, std::string_view ending = {});

/// The same for a set, ending in ".als". A blank name gives way to the fallback.
std::string safe_set_name(std::string_view name, std::string_view fallback);

/// The text followed by the ending, within `longest_name_bytes`: the text is shortened where it must be, between two
/// characters, and the ending never.
std::string fitted_name(std::string_view text, std::string_view ending);

/// "{name} ({number})". Where that would be too long, the name is shortened, never the number.
std::string numbered_name(std::string_view name, int number);

/// The name without a final ".als".
std::string_view set_stem(std::string_view set_name);

/// The first of "name", "name (2)", "name (3)", ... that is free in `parent`. Nothing is created.
Path unique_folder(const Path& parent, std::string_view name);

/// The `number`th name that `unique_folder` tries, counting from 1.
Path numbered_folder(const Path& parent, std::string_view name, int number);

}  // namespace vendarilo::collab
