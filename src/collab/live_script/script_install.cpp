/*
 * Installs the bundled script by way of a staging folder beside the target, and decides whether an
 * installed copy is due for replacement. `install` completes the new copy there, the user's
 * config.json included, before `put_in_place` touches the installed script, so an earlier failure
 * leaves that script as it was. `refresh` judges by the versions on disk and then calls `install`.
 * Nothing here locks, and the staging name is fixed for each library, so callers must run one
 * installation at a time.
 */
#include "collab/live_script/script_install.hpp"

#include <algorithm>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/posix.hpp"
#include "base/scope_exit.hpp"
#include "collab/live_script/script_folders.hpp"
#include "collab/live_session/script_version.hpp"

namespace vendarilo::collab::live_script {
namespace {

constexpr std::string_view user_config = "config.json";

// Leaving out config.json keeps `copy_tree` from writing over the user's own when it copies onto
// an installed script; `keep_config` carries that file by itself.
bool is_left_out(std::string_view name) {
    return name == "__pycache__" || name == user_config || name.ends_with(".pyc");
}

Result<> keep_config(const Path& installed, const Path& staging) {
    const auto kept = copy_regular_file(installed / user_config, staging / user_config);
    const auto config = link_info(installed / user_config);
    // Only a config.json that does not exist may go uncopied. Any other failure must stop the
    // installation here, since the exchange would move the user's file into staging, which is then
    // deleted.
    if (kept || (!config && config.error().missing())) return {};
    return fail("Could not keep config.json: {}", kept.error().message);
}

/// The old folder is never removed first: until the new one has taken its place, it holds the user's config.json.
Result<> put_in_place(const Path& staging, const Path& installed) {
    if (link_info(installed)) {
        // After the exchange the old script lies in staging, where `clean_up` in `install` removes
        // it. If the exchange fails, the files are copied over the installed ones, and those that
        // the bundle no longer has stay behind.
        if (exchange_paths(staging, installed)) return {};
        return copy_tree(staging, installed);
    }
    if (const auto renamed = rename_path(staging, installed); !renamed) {
        return fail("Could not install the script: {}", renamed.error().message);
    }
    return {};
}

}  // namespace

ScriptStatus status(const App& app, const Path& bundled, const Path& user_library, const live_link::Snapshot& link) {
    return status_with(bundled, user_library, link, other_script_folders(app));
}

ScriptStatus status_with(const Path& bundled, const Path& user_library, const live_link::Snapshot& link,
                         const std::vector<Path>& other_folders) {
    const auto holds_old_script = [](const Path& folder) { return old_test_script(folder).has_value(); };
    // The link remembers the script's version after a disconnect, so it is passed on only while
    // connected.
    return {
        .installed = is_script(installed_script(user_library)),
        .installed_version = version_of(installed_script(user_library)),
        .bundled_version = version_of(bundled),
        .connected = link.connected,
        .connected_version = link.connected ? link.script_version : std::nullopt,
        .user_library = path_text(user_library),
        .old_test_script = holds_old_script(remote_scripts(user_library)) ||
                           std::any_of(other_folders.begin(), other_folders.end(), holds_old_script),
    };
}

Result<Outcome> install(const Path& bundled, const Path& user_library) {
    if (!is_folder(user_library)) return Outcome::NoUserLibrary;
    if (!is_script(bundled)) return fail("The Vendarilo script is missing from this app. Reinstall Vendarilo.");

    const auto installed = installed_script(user_library);
    const auto staging = with_ending(installed, ".installing");
    const auto remove_staging = [&] { std::ignore = remove_tree(staging); };
    // Files left by an installation that was cut short would otherwise mix with the new copy,
    // because `copy_tree` removes nothing.
    remove_staging();
    const ScopeExit clean_up(remove_staging);

    TRY(copy_tree(bundled, staging));
    TRY(keep_config(installed, staging));
    TRY(put_in_place(staging, installed));
    remove_old_test_script(remote_scripts(user_library));
    return Outcome::Installed;
}

Result<bool> refresh(const Path& bundled, const Path& user_library) {
    const auto found = status_with(bundled, user_library, {}, {});
    if (!found.bundled_version) return false;

    const bool up_to_date =
        found.installed_version && live_session::version_at_least(*found.installed_version, *found.bundled_version);
    // With 1.3 bundled, an installed 1.2 is replaced and 1.4 is left alone; one without a readable
    // version is replaced too. With none installed, only an old test script in this library's
    // Remote Scripts calls for an installation.
    if (found.installed ? up_to_date : !found.old_test_script) return false;
    return TRY(install(bundled, user_library)) == Outcome::Installed;
}

// Merges into a target that already exists. The first failure ends the copy and leaves the earlier
// files in place.
Result<> copy_tree(const Path& from, const Path& to) {
    TRY(ensure_folder(to));
    const auto items = folder_items(from);
    if (!items) return could_not_read(from, items.error());

    for (const auto& item : *items) {
        if (is_left_out(item.filename().native())) continue;
        if (TRY(link_info(item)).kind == FileKind::Folder) {
            TRY(copy_tree(item, to / item.filename()));
        } else if (const auto copied = copy_regular_file(item, to / item.filename()); !copied) {
            return could_not_copy(item, to / item.filename(), copied.error());
        }
    }
    return {};
}

}  // namespace vendarilo::collab::live_script
