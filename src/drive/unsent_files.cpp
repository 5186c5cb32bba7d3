/*
 * Decides which copies in the cache their records vouch for, and clears a folder around the paths
 * to keep. judge_copy starts from Unvouched, and a record has to pass every check to earn a better
 * state. unsent_files pairs each copy with the record at the same relative path and collects full
 * paths, the form in which remove_all_but compares them. Items are told apart by link_info, so a
 * link counts as neither a file nor a folder.
 */
#include "drive/unsent_files.hpp"

#include <algorithm>

#include "base/files.hpp"
#include "base/json.hpp"
#include "drive/rclone/rclone.hpp"

namespace vendarilo::drive {
namespace {

bool is_a(const Path& item, FileKind kind) {
    const auto info = link_info(item);
    return info && info->kind == kind;
}

// `below` grows by one name at each level, which keeps the found paths relative to `folder`. A
// folder that cannot be listed adds nothing.
void add_files(const Path& folder, const Path& below, std::vector<Path>& found) {
    for (const auto& item : folder_items(folder / below).value_or(std::vector<Path>())) {
        if (is_a(item, FileKind::Folder)) {
            add_files(folder, below / item.filename(), found);
        } else if (is_a(item, FileKind::File)) {
            found.push_back(below / item.filename());
        }
    }
}

// A number that is negative or has a fraction counts as missing, like a string.
std::optional<std::uint64_t> count_in(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_unsigned()) return std::nullopt;
    return found->get<std::uint64_t>();
}

/// Whether the ranges of bytes that the record names hold every byte from the first to `size`.
bool covers(const Json& ranges, std::uint64_t size) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (const auto& range : ranges) {
        if (!range.is_object()) return false;
        const auto position = count_in(range, "Pos");
        const auto length = count_in(range, "Size");
        if (!position || !length) return false;
        spans.emplace_back(*position, *position + *length);
    }
    // Sorted by start, the spans can be joined in one pass. Ranges at 0 and 4 with sizes 4 and 6
    // reach 10 and cover a size of 10; were the second to start at 5, the pass would stop at 4. A
    // size of 0 is covered without any range.
    std::ranges::sort(spans);
    std::uint64_t covered = 0;
    for (const auto& [from, to] : spans) {
        if (from > covered) break;
        covered = std::max(covered, to);
    }
    return covered >= size;
}

}  // namespace

CopyRecord judge_copy(const Path& record, const Path& copy) {
    const auto copied = link_info(copy);
    const auto text = read_file(record);
    if (!copied || !text) return {};
    const auto json = parse_json(*text);
    if (!json || !json->is_object()) return {};

    const auto dirty = json->find("Dirty");
    if (dirty == json->end() || !dirty->is_boolean()) return {};
    if (!dirty->get<bool>()) return {CopyRecord::Sent};
    const auto fingerprint = json->find("Fingerprint");
    if (fingerprint == json->end() || !fingerprint->is_string()) return {};
    const auto base = fingerprint->get<std::string>();

    // The program marks a file unsent when the user opens it for writing, and notes its bytes only once the file is
    // closed: until then the copy may hold anything, and the program would fetch what it lacks from the server's
    // older file.
    const auto size = count_in(*json, "Size");
    const auto ranges = json->find("Rs");
    const bool is_whole =
        size && *size == copied->size && ranges != json->end() && ranges->is_array() && covers(*ranges, *size);
    // An Unvouched copy carries a base here, unlike after the early returns above, so its reader
    // can still tell what it was written over.
    return {is_whole ? CopyRecord::Unsent : CopyRecord::Unvouched, base};
}

bool is_real_folder(const Path& item) { return is_a(item, FileKind::Folder); }

std::vector<Path> files_in(const Path& folder) {
    std::vector<Path> found;
    add_files(folder, {}, found);
    return found;
}

std::set<Path> unsent_files(const Path& account_folder) {
    const auto copies = account_folder / rclone::cache_copies;
    const auto records = account_folder / rclone::cache_records;
    std::set<Path> unsent;
    for (const auto& relative : files_in(copies)) {
        const auto copy = copies / relative;
        const auto record = records / relative;
        if (judge_copy(record, copy).state == CopyRecord::Sent) continue;
        unsent.insert(copy);
        // A copy without a record is itself in the set as Unvouched. A record without a copy is
        // not found, since the walk goes over the copies.
        if (path_exists(record)) unsent.insert(record);
    }
    return unsent;
}

void remove_all_but(const Path& folder, const std::set<Path>& kept) {
    for (const auto& item : folder_items(folder).value_or(std::vector<Path>())) {
        // Checked before going down, so a kept folder stays with all it holds.
        if (kept.contains(item)) continue;
        if (!is_a(item, FileKind::Folder)) {
            std::ignore = remove_item(item);
            continue;
        }
        remove_all_but(item, kept);
        if (folder_items(item).value_or(std::vector<Path>{item}).empty()) std::ignore = remove_tree(item);
    }
}

}  // namespace vendarilo::drive
