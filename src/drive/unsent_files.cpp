#include "drive/unsent_files.hpp"

#include <functional>

#include "base/files.hpp"
#include "base/json.hpp"

namespace vendarilo::cache {
namespace {

bool is_a(const Path& item, files::Kind kind) {
    const auto info = files::link_info(item);
    return info && info->kind == kind;
}

void for_each_file_below(const Path& folder, const std::function<void(const Path&)>& visit) {
    for (const auto& item : files::list(folder).value_or(std::vector<Path>())) {
        if (is_a(item, files::Kind::Folder)) {
            for_each_file_below(item, visit);
        } else if (is_a(item, files::Kind::File)) {
            visit(item);
        }
    }
}

bool says_unsent(const Path& record) {
    const auto text = files::read(record);
    if (!text) return false;
    const auto json = parse_json(*text);
    if (!json || !json->is_object()) return false;
    const auto dirty = json->find("Dirty");
    return dirty != json->end() && dirty->is_boolean() && dirty->get<bool>();
}

}  // namespace

std::set<Path> unsent_files(const Path& account_folder) {
    const auto records = account_folder / "vfsMeta";
    std::set<Path> unsent;
    for_each_file_below(records, [&](const Path& record) {
        if (!says_unsent(record)) return;
        unsent.insert(record);
        unsent.insert(account_folder / "vfs" / record.lexically_relative(records));
    });
    return unsent;
}

void remove_all_but(const Path& folder, const std::set<Path>& kept) {
    for (const auto& item : files::list(folder).value_or(std::vector<Path>())) {
        if (kept.contains(item)) continue;
        if (!is_a(item, files::Kind::Folder)) {
            std::ignore = files::remove(item);
            continue;
        }
        remove_all_but(item, kept);
        if (files::list(item).value_or(std::vector<Path>{item}).empty()) std::ignore = files::remove_tree(item);
    }
}

}  // namespace vendarilo::cache
