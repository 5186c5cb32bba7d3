/*
 * Names each account's cache folder by a hash and deletes such folders without holding up the
 * caller. A removal renames the folder to a trash name under the same root and leaves the deletion
 * to a background thread; purge_trash finds what remains by that name's prefix. Deletions of whole
 * trees first pass is_safe_to_delete.
 */
#include "drive/cache.hpp"

#include <unistd.h>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/real_path.hpp"
#include "drive/unsent_files.hpp"
#include "host/folders.hpp"

namespace vendarilo::drive {
namespace {

void delete_if_safe(const Path& root, const Path& target) {
    if (is_safe_to_delete(root, target)) std::ignore = remove_tree(target);
}

}  // namespace

Path vfs_root(const App& app) { return cache_dir(app) / "vfs"; }

// Trimming and lower-casing come before the hash, so "Ann " and "ann" share a folder. Eight bytes
// of the digest become 16 hex digits.
std::string account_dir_name(std::string_view account) { return hex(sha256(to_lower(trim(account))).substr(0, 8)); }

Path account_cache_dir(const Path& root, std::string_view account) { return root / account_dir_name(account); }

Path recovery_dir(const App& app, std::string_view account) {
    return cache_dir(app) / "recovered" / account_dir_name(account);
}

bool is_safe_to_delete(const Path& root, const Path& target) {
    const auto item = link_info(target);
    if (!item || item->kind != FileKind::Folder) return false;
    // An empty remainder means that the target is the root itself, which must stay.
    const auto inside = path_within(root, target);
    return inside && !inside->empty();
}

void remove_account_cache(Threads& threads, const Path& root, std::string_view account) {
    const auto folder = account_cache_dir(root, account);
    if (!is_safe_to_delete(root, folder)) return;

    // The account's own files, which are still the only copies. Its next drive program uploads them.
    if (const auto unsent = unsent_files(folder); !unsent.empty()) {
        remove_all_but(folder, unsent);
        return;
    }

    const auto trash = root / fmt::format(".trash-{}-{}", account_dir_name(account), ::getpid());
    // If the rename fails, the folder is deleted under its own name instead.
    const auto target = rename_path(folder, trash) ? trash : folder;
    threads.spawn("deleting a drive cache", [root, target] { delete_if_safe(root, target); });
}

void purge_trash(const Path& root) {
    for (const auto& entry : folder_items(root).value_or(std::vector<Path>())) {
        if (entry.filename().native().starts_with(".trash-")) delete_if_safe(root, entry);
    }
}

}  // namespace vendarilo::drive
