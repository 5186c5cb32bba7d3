/*
 * Builds the paths of project folders and turns people's text, or the paths of a manifest, into
 * names that can be written. `safe_set_name` picks the text and `safe_name` cleans and cuts it,
 * while `fitted_name` makes room for an ending. `at` joins without checks; `manifest_path` checks
 * the pieces first and then calls it. Only `make_meta` and `mark_live_project` create folders.
 */
#include "collab/store/folder.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "host/folders.hpp"

namespace vendarilo::collab {
namespace {

constexpr std::string_view set_ending = ".als";
constexpr std::size_t longest_manifest_path = 1024;

// Without a home folder everything goes under the temporary one, so callers get a path in either
// case.
Path music_dir(const App& app) { return home_dir(app).value_or(temp_dir(app)) / "Music" / product_name; }

// Windows reads a backslash as a separator and a colon as a drive mark, so a piece with either
// could lead elsewhere there.
bool is_plain_piece(std::string_view piece) {
    return !piece.empty() && piece != "." && piece != ".." && piece.find_first_of("\\:") == std::string_view::npos &&
           std::ranges::none_of(code_points(piece), is_control);
}

bool is_reserved_character(char32_t character) {
    return is_control(character) || std::u32string_view(U"<>:\"/\\|?*").find(character) != std::u32string_view::npos;
}

// Windows drops dots and spaces at the end of a name, so two different names could otherwise meet
// in one file.
bool is_padding(char32_t character) { return character == '.' || is_white_space(character); }

/// Names that Windows keeps for its devices, whatever their ending.
bool is_device_name(std::string_view name) {
    // Only the part before the first dot counts: "nul.als" and "con .txt" give "NUL" and "CON".
    const auto stem = ascii_upper(trim(name.substr(0, name.find('.'))));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    // "COM1" and "lpt9" match; "COM" and "COM10" do not, by their length.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && is_ascii_digit(stem.back());
}

}  // namespace

Path projects_root(const App& app) { return music_dir(app) / "Projects"; }

Path read_only_root(const App& app) { return music_dir(app) / "Read-only"; }

Result<> make_meta(const Path& folder) {
    for (const auto& subfolder : {drafts_dir(folder), before_merge_dir(folder), merges_dir(folder)}) {
        // The first failure ends the work, and folders made before it stay.
        if (const auto created = create_lasting_folders(subfolder); !created) {
            return could_not_create(meta_dir(folder), created.error());
        }
    }
    return mark_live_project(folder);
}

Result<> mark_live_project(const Path& folder) { return ensure_folder(folder / "Ableton Project Info"); }

Path at(const Path& folder, std::string_view relative) {
    auto path = folder;
    for (const auto piece : split(relative, '/')) path /= piece;
    return path;
}

Result<Path> manifest_path(const Path& folder, std::string_view relative) {
    const auto pieces = split(relative, '/');
    // The metadata name is compared in lower case because ".Vendarilo/state.json" reaches the same
    // file where letter case is ignored. Only the first piece can be the metadata folder of this
    // project.
    if (relative.size() > longest_manifest_path || !std::ranges::all_of(pieces, is_plain_piece) ||
        ascii_lower(pieces.front()) == meta_name) {
        return fail("The project lists a file at a path this app will not write: {}", relative);
    }
    return at(folder, relative);
}

// The ending must be shorter than `longest_name_bytes`, since the room for the name is an unsigned
// difference. The order of steps matters: padding at the front goes before the cut, so that it
// uses up none of the characters, and padding at the end goes after it, since a cut can leave a
// space or dot last.
std::string safe_name(std::string_view name, std::string_view ending) {
    auto characters = code_points(name);
    std::ranges::replace_if(characters, is_reserved_character, U'-');
    characters.erase(characters.begin(), std::ranges::find_if_not(characters, is_padding));
    characters.resize(std::min(characters.size(), longest_name));
    // The mark of a device name is one byte more.
    const auto room = longest_name_bytes - ending.size() - (is_device_name(from_code_points(characters)) ? 1 : 0);
    while (from_code_points(characters).size() > room) characters.pop_back();
    while (!characters.empty() && is_padding(characters.back())) characters.pop_back();
    // A name such as "..." is all padding and ends up here, as "Project" with the ending.
    if (characters.empty()) return fmt::format("Project{}", ending);

    const auto safe = from_code_points(characters);
    return fmt::format("{}{}{}", safe, is_device_name(safe) ? "-" : "", ending);
}

std::string safe_set_name(std::string_view name, std::string_view fallback) {
    if (name.ends_with(set_ending) || name.ends_with(".ALS")) name.remove_suffix(set_ending.size());
    // Blankness is tested after the ending is taken off, so a set called just ".als" gets the
    // fallback, which is cleaned like any other name.
    return safe_name(trim(name).empty() ? fallback : name, set_ending);
}

std::string fitted_name(std::string_view text, std::string_view ending) {
    // The `min` keeps the unsigned subtraction from wrapping: an ending over the limit leaves no
    // room and stands alone.
    const auto room = longest_name_bytes - std::min(ending.size(), longest_name_bytes);
    return fmt::format("{}{}", first_bytes(text, room), ending);
}

std::string numbered_name(std::string_view name, int number) { return fitted_name(name, fmt::format(" ({})", number)); }

std::string_view set_stem(std::string_view set_name) {
    if (set_name.ends_with(set_ending)) set_name.remove_suffix(set_ending.size());
    return set_name;
}

Path numbered_folder(const Path& parent, std::string_view name, int number) {
    return number == 1 ? parent / name : parent / numbered_name(name, number);
}

Path unique_folder(const Path& parent, std::string_view name) {
    auto candidate = parent / name;
    // Nothing reserves the name found, so another program can still take it before the caller
    // creates the folder.
    for (int number = 2; link_info(candidate); ++number) candidate = numbered_folder(parent, name, number);
    return candidate;
}

}  // namespace vendarilo::collab
