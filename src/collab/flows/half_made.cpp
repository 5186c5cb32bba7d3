#include "collab/flows/half_made.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "collab/store/folder.hpp"

namespace vendarilo::collab::flows {
namespace {

Path half_made_file(const Path& folder) { return meta_dir(folder) / "half-made.json"; }

}  // namespace

Result<> note_half_made(const Path& folder, const HalfMade& made) { return write_json(half_made_file(folder), made); }

void forget_half_made(const Path& folder) { std::ignore = remove_item(half_made_file(folder)); }

std::optional<Resumed> resume_half_made(const Path& root, const std::string& name) {
    const auto folder_base = safe_name(name);
    for (int number = 1;; ++number) {
        const auto folder = numbered_folder(root, folder_base, number);
        if (!link_info(folder)) return std::nullopt;
        const auto made = read_json<HalfMade>(half_made_file(folder));
        if (!made || made->name != name) continue;

        // The rename lets only one of two creations at once take the folder.
        const auto taken = with_ending(half_made_file(folder), ".taken");
        if (!rename_path(half_made_file(folder), taken)) continue;
        std::ignore = remove_item(taken);
        return Resumed{NewFolder::take_over(folder), made->project_id};
    }
}

}  // namespace vendarilo::collab::flows
