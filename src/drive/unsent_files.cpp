#include "drive/unsent_files.hpp"

#include <functional>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/json.hpp"

namespace vendarilo::drive {
namespace {

bool is_a(const Path& item, FileKind kind) {
    const auto info = link_info(item);
    return info && info->kind == kind;
}

void for_each_file_below(const Path& folder, const std::function<void(const Path&)>& visit) {
    for (const auto& item : folder_items(folder).value_or(std::vector<Path>())) {
        if (is_a(item, FileKind::Folder)) {
            for_each_file_below(item, visit);
        } else if (is_a(item, FileKind::File)) {
            visit(item);
        }
    }
}

enum class Record { Sent, Unsent, Cut };

Record read_record(const Path& record) {
    const auto text = read_file(record);
    if (!text) return Record::Unsent;
    const auto json = parse_json(*text);
    if (!json || !json->is_object()) return Record::Cut;
    const auto dirty = json->find("Dirty");
    return dirty != json->end() && dirty->is_boolean() && dirty->get<bool>() ? Record::Unsent : Record::Sent;
}

/// Visits each record with the path of its copy.
void for_each_record(const Path& account_folder, const std::function<void(const Path&, const Path&)>& visit) {
    const auto records = account_folder / "vfsMeta";
    for_each_file_below(records, [&](const Path& record) {
        visit(record, account_folder / "vfs" / record.lexically_relative(records));
    });
}

}  // namespace

std::set<Path> unsent_files(const Path& account_folder) {
    std::set<Path> unsent;
    for_each_record(account_folder, [&](const Path& record, const Path& copy) {
        if (read_record(record) == Record::Sent) return;
        unsent.insert(record);
        unsent.insert(copy);
    });
    return unsent;
}

void mend_cut_records(const Path& account_folder) {
    for_each_record(account_folder, [](const Path& record, const Path& copy) {
        if (read_record(record) != Record::Cut) return;
        const auto copied = link_info(copy);
        if (!copied || copied->kind != FileKind::File) return;
        const auto time = iso(copied->modified);
        const Json unsent = {{"ModTime", time}, {"ATime", time},     {"Size", copied->size},
                             {"Rs", nullptr},   {"Fingerprint", ""}, {"Dirty", true}};
        std::ignore = write_atomic(record, unsent.dump());
    });
}

void remove_all_but(const Path& folder, const std::set<Path>& kept) {
    for (const auto& item : folder_items(folder).value_or(std::vector<Path>())) {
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
