/*
 * Stores each copy as a set file and a note file that share a stamp as their name. The stamp alone
 * gives the time shown, the order of the list and part of the name under which a copy comes back.
 * The set file is what makes a copy exist, so it is written first and a missing note is tolerated.
 */
#include "collab/kept/kept.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"

namespace vendarilo::collab::kept {
namespace {

Path note_file(const Path& folder, std::string_view id) {
    return before_merge_dir(folder) / fmt::format("{}.note", id);
}

std::string date_of(std::string_view id) {
    return fmt::format("{}-{}-{}", id.substr(0, 4), id.substr(4, 2), id.substr(6, 2));
}

// Expects an id that passed `is_stamp`, as `substr` throws on one that is too short. The time part
// "141502.123Z" becomes "14:15:02.123Z".
std::string when_of(std::string_view id) {
    return fmt::format("{}T{}:{}:{}", date_of(id), id.substr(9, 2), id.substr(11, 2), id.substr(13));
}

/// A long name is shortened here, because `safe_set_name` would cut off the time and the number instead.
std::string name_for_copy(std::string_view set_name, std::string_view id, int number) {
    const auto base = set_stem(set_name).empty() ? "Set" : set_stem(set_name);
    const auto time = fmt::format("{} {}.{}", date_of(id), id.substr(9, 2), id.substr(11, 2));
    // Seconds are left out, so copies from one minute would share a name, and the number tells
    // them apart from 2 on. Without a number this suffix has 29 characters, which leaves the base
    // `longest_name` - 29.
    const auto copied = fmt::format(" (copy from {}{})", time, number > 1 ? fmt::format(" {}", number) : "");
    return safe_set_name(fitted_name(first_characters(base, longest_name - copied.size()), copied + ".als"), base);
}

}  // namespace

bool is_stamp(std::string_view text) {
    // A '0' stands for any digit, and the rest and the length must match exactly. Ranges are not
    // checked: month 99 passes.
    constexpr std::string_view form = "00000000T000000.000Z";
    return std::ranges::equal(
        text, form, [](char found, char wanted) { return wanted == '0' ? is_ascii_digit(found) : found == wanted; });
}

Path copy_path(const Path& folder, std::string_view id) { return before_merge_dir(folder) / fmt::format("{}.als", id); }

Result<std::optional<std::string>> keep(App& app, const Path& folder, const Path& set, std::string_view why) {
    // The caller is about to replace the set, so a set that merely cannot be looked at must not pass for none.
    const auto found = file_info(set);
    if (!found && !found.error().missing()) return could_not_copy(set, before_merge_dir(folder), found.error());
    if (!found || found->kind != FileKind::File) return std::nullopt;

    auto id = new_stamp(app);
    // A failure here goes back to the caller before the set is replaced.
    TRY(copy_atomic(set, copy_path(folder, id)));
    note(folder, id, why, path_text(set.filename()));
    return id;
}

void note(const Path& folder, std::string_view id, std::string_view why, std::string_view set_name) {
    std::ignore = write_json(note_file(folder, id), Note{std::string(why), std::string(set_name)});
}

std::vector<Kept> all(const Path& folder, std::string_view fallback_set_name) {
    std::vector<Kept> copies;
    for (const auto& path : folder_items(before_merge_dir(folder)).value_or(std::vector<Path>())) {
        const auto id = path_text(path.stem());
        if (path.extension() != ".als" || !is_stamp(id)) continue;
        const auto found = link_info(path);
        if (!found || found->kind != FileKind::File) continue;

        const auto noted = read_json<Note>(note_file(folder, id)).value_or(Note{"", std::string(fallback_set_name)});
        copies.push_back({id, when_of(id), noted.why, noted.set_name, found->size});
    }
    // Stamps have a fixed width and start with the year, so text order is time order.
    std::ranges::sort(copies, std::greater(), &Kept::id);
    return copies;
}

Result<Path> bring_back(const Path& folder, std::string_view id, std::string_view set_name) {
    // Checked before the id becomes part of a path.
    if (!is_stamp(id)) return fail("That copy is not valid.");
    if (!is_file(copy_path(folder, id))) return fail("That copy is no longer on this computer.");

    int number = 1;
    while (link_info(folder / name_for_copy(set_name, id, number))) ++number;
    auto target = folder / name_for_copy(set_name, id, number);
    TRY(copy_atomic(copy_path(folder, id), target));
    return target;
}

}  // namespace vendarilo::collab::kept
