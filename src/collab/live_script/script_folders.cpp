/*
 * Builds the paths where remote scripts may lie and reads from the disk what is there. A folder
 * that cannot be listed counts as empty, so callers get a shorter list or nothing instead of an
 * error. Both searches, for Live's own folders and for the old test script, rest on
 * `dirs_starting`, and the removals act on what the second one finds.
 */
#include "collab/live_script/script_folders.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "host/folders.hpp"

namespace vendarilo::collab::live_script {
namespace {

Path home_or_temp(const App& app) { return home_dir(app).value_or(temp_dir(app)); }

bool skip(std::string_view& line, std::string_view start) {
    if (!line.starts_with(start)) return false;
    line = trim_start(line.substr(start.size()));
    return true;
}

std::optional<std::string> assigned_version(std::string_view line) {
    line = trim(line);
    // From SCRIPT_VERSION = "1.2" the first skip leaves = "1.2" and the second leaves "1.2" with
    // its quotes. The closing quote is then at 4, so the three characters from 1 are the version.
    // A name such as SCRIPT_VERSION_MIN fails at the second skip, because _MIN follows where the
    // equals sign should be.
    if (!skip(line, "SCRIPT_VERSION") || !skip(line, "=")) return std::nullopt;
    if (!line.starts_with('"') && !line.starts_with('\'')) return std::nullopt;

    // The closing quote must be the same character as the opening one; what follows it, such as a
    // remark, is ignored.
    const auto end = line.find(line.front(), 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, end - 1));
}

bool remove_logging_failure(const Path& script) {
    const auto removed = remove_tree(script);
    if (!removed) {
        log_line("[install] could not remove the old test script {}: {}", path_text(script), removed.error().message);
    }
    return removed.has_value();
}

}  // namespace

Path default_user_library(const App& app) { return home_or_temp(app) / "Music" / "Ableton" / "User Library"; }

Path remote_scripts(const Path& user_library) { return user_library / "Remote Scripts"; }

Path installed_script(const Path& user_library) { return remote_scripts(user_library) / product_name; }

bool is_script(const Path& folder) { return is_file(folder / "__init__.py"); }

std::optional<std::string> version_of(const Path& script) {
    const auto source = read_text(script / "protocol.py").value_or("");
    for (const auto line : split(source, '\n')) {
        if (auto version = assigned_version(line)) return version;
    }
    return std::nullopt;
}

std::vector<Path> dirs_starting(const Path& folder, std::string_view prefix) {
    auto found = folder_items(folder).value_or(std::vector<Path>());
    // `link_info` describes a link itself and not its target, so a link to a folder is dropped.
    // This matters because what `old_test_script` finds here may be removed with all its contents.
    std::erase_if(found, [&](const Path& item) {
        return !item.filename().native().starts_with(prefix) ||
               link_info(item).value_or(FileInfo{}).kind != FileKind::Folder;
    });
    return found;
}

std::vector<Path> other_script_folders(const App& app) {
    std::vector<Path> folders;
    // The space in the prefix lets "Live 11.0" through and keeps out a name such as "Livery". The
    // folders added are not checked for existence.
    for (const auto& preferences : dirs_starting(home_or_temp(app) / "Library/Preferences/Ableton", "Live ")) {
        folders.push_back(preferences / "User Remote Scripts");
    }
    for (const auto& live : dirs_starting("/Applications", "Ableton Live")) {
        folders.push_back(live / "Contents/App-Resources/MIDI Remote Scripts");
    }
    return folders;
}

std::optional<Path> old_test_script(const Path& folder) {
    // By listing, because a Mac's file system would also find the name in other letter case.
    constexpr std::string_view name = "Venda_Rilo";
    // The prefix also lets in a name such as Venda_Rilo_2, which the exact comparison passes over.
    for (const auto& candidate : dirs_starting(folder, name)) {
        if (candidate.filename().native() == name) return candidate;
    }
    return std::nullopt;
}

void remove_old_test_script(const Path& folder) {
    if (const auto script = old_test_script(folder)) remove_logging_failure(*script);
}

std::vector<Path> remove_stray_old_scripts(const std::vector<Path>& folders) {
    std::vector<Path> remaining;
    for (const auto& folder : folders) {
        const auto script = old_test_script(folder);
        if (!script) continue;
        if (remove_logging_failure(*script)) {
            log_line("[install] removed the old test script {}", path_text(*script));
        } else {
            remaining.push_back(*script);
        }
    }
    return remaining;
}

}  // namespace vendarilo::collab::live_script
