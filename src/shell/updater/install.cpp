/*
 * Replaces the running application bundle with a new one. `install` verifies the package, finds
 * the bundle from the executable's path, unpacks into a staging folder beside it and exchanges the
 * two paths. `can_update_itself` tries out beforehand whether a folder can be made in that place,
 * and `install_hint` words what is left to the user.
 */
#include "shell/updater/install.hpp"

#include <algorithm>

#include <unistd.h>

#include "base/atomic_file.hpp"
#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/posix.hpp"
#include "base/scope_exit.hpp"
#include "shell/updater/unpack.hpp"

namespace vendarilo::updater {
namespace {

// Climbs to the nearest folder whose name ends in .app: /Applications/X.app/Contents/MacOS/x gives
// /Applications/X.app. The root has no relative path, which ends the loop.
Result<Path> running_bundle(const App& app) {
    for (auto path = TRY(app.launch.executable); path.has_relative_path(); path = path.parent_path()) {
        if (path.extension() == ".app") return path;
    }
    return fail("This copy is not inside an application bundle.");
}

IoResult<> probe_writing(const Path& folder) {
    const auto probe = folder / fmt::format(".vendarilo-update-check-{}", ::getpid());
    TRY(create_folder(probe));
    return remove_tree(probe);
}

bool is_program(const Path& path) { return is_file(path) && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

bool can_update_itself(const App& app) {
    const auto bundle = running_bundle(app);
    // A copy outside a bundle is not ruled out here; `install` reports it.
    if (!bundle) return true;

    const auto probed = probe_writing(bundle->parent_path());
    // Only a read-only volume counts. Another failure, such as a missing permission, still gives
    // true and comes up in `install`.
    const bool read_only = !probed && probed.error().code == EROFS;
    const bool translocated = std::find(bundle->begin(), bundle->end(), "AppTranslocation") != bundle->end();
    return !read_only && !translocated;
}

Result<> install(const App& app, const Release& release, std::string_view package) {
    TRY(verify_package(app.config, release, package));
    const auto bundle = TRY(running_bundle(app));

    // On the bundle's own volume, or the swap could not be one step. Afterwards it holds the old bundle.
    const auto staging = bundle.parent_path() / (".vendarilo-update-" + random_id());
    if (const auto created = create_folder(staging); !created) return could_not_create(staging, created.error());
    // Runs on every way out from here: after a failure it removes what was unpacked, after the
    // swap the old bundle.
    const ScopeExit clean_up([&] { std::ignore = remove_tree(staging); });

    const auto unpacked = TRY(unpack_bundle(package, staging));
    // The new bundle must hold an executable at the same relative place as the running one, say
    // Contents/MacOS/x. The path can be dereferenced because `running_bundle` has already failed
    // if there is none.
    if (!is_program(unpacked / app.launch.executable->lexically_relative(bundle))) {
        return fail("The package does not hold the application.");
    }
    if (const auto swapped = exchange_paths(unpacked, bundle); !swapped) {
        return could_not_write(bundle, swapped.error());
    }
    return {};
}

std::string install_hint(const App& app) {
    const auto program = path_text(app.launch.executable.value_or(""));
    if (contains(program, "/AppTranslocation/") || program.starts_with("/Volumes/")) {
        return "Move Vendarilo to your Applications folder and open it from there. Then the update installs by itself.";
    }
    return fmt::format("Download it from {} and replace the app.", app.config.download_page);
}

}  // namespace vendarilo::updater
