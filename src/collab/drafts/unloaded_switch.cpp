#include "collab/drafts/unloaded_switch.hpp"

#include <algorithm>
#include <array>

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"
#include "collab/transfer/local_files.hpp"

namespace vendarilo::collab::drafts {
namespace {

/// The copies that a switch keeps of the base and what belongs with it, each beside its original.
struct KeptBase {
    Path original;
    std::string_view ending;
};

std::array<KeptBase, 3> kept_base(const Path& folder) {
    return {{{base_set_file(folder), ".base.als"},
             {base_manifest_file(folder), ".base-manifest.json"},
             {carried::file(folder), ".carried"}}};
}

Path kept_under(const Path& folder, const std::string& stamp, std::string_view ending) {
    return before_merge_dir(folder) / fmt::format("{}{}", stamp, ending);
}

/// Anything else there is newer than the switch, and the user's.
bool holds_only(const Path& place, const std::string& sha256) {
    if (!files::link_info(place)) return true;
    const auto digest = transfer::sha256_file(place);
    return digest && digest->sha256 == sha256;
}

/// Live tells of a load only by a hello that names the set.
bool has_loaded(Collab& collab, const Path& folder, const Path& set) {
    const auto hellos = collab.live.hellos();
    const auto reported = collab.live.set_path();
    const auto asked_at = [&] {
        // For a switch of an earlier run the hellos so far tell nothing, but the next one that names the set does.
        const auto known = collab.unloaded_switches.lock();
        return known->try_emplace(path_key(folder), hellos).first->second;
    }();
    return hellos > asked_at && reported && same_path(*reported, set);
}

/// The claim to the version's work goes with its draft, its base and the state.
Result<> take_back(const HeldProject& held, const UnloadedSwitch& done) {
    const auto& folder = held.folder();
    // Drafts sort by the time of their making, and from the switch's on they descend from the version.
    TRY(update_queue(held, [&](Queue& queue) {
        std::erase_if(queue.items, [&](const Item& item) { return done.draft && item.packed >= *done.draft; });
    }));
    for (const auto& [original, ending] : kept_base(folder)) {
        const auto kept = kept_under(folder, done.stamp, ending);
        if (files::is_file(kept)) TRY(copy_atomic(kept, original));
    }
    TRY(save_state(folder, done.state));
    put_back_set_aside(folder, done);
    return {};
}

}  // namespace

void UnloadedSwitch::note_written(transfer::FileStamp set) {
    set_size = set.size;
    set_modified_ns = transfer::modified_ns(set);
}

bool UnloadedSwitch::is_as_written(const std::optional<transfer::FileStamp>& set) const {
    return set && set->size == set_size && transfer::modified_ns(*set) == set_modified_ns;
}

Path unloaded_switch_file(const Path& folder) { return meta_dir(folder) / "unloaded-switch.json"; }

Result<> keep_base_before_switch(const Path& folder, const std::string& stamp) {
    for (const auto& [original, ending] : kept_base(folder)) {
        if (files::is_file(original)) TRY(copy_atomic(original, kept_under(folder, stamp, ending)));
    }
    return {};
}

void put_back_set_aside(const Path& folder, const UnloadedSwitch& done) {
    const auto aside_folder = before_merge_dir(folder) / done.stamp;
    for (const auto& [path, sha256] : done.replaced) {
        const auto aside = at(aside_folder, path);
        const auto place = at(folder, path);
        if (!files::is_file(aside) || !holds_only(place, sha256)) continue;
        if (const auto back = transfer::keep_aside(aside, place); !back) {
            log_line("[collab] could not put {} back: {}", path_text(place), back.error());
        }
    }
}

Result<> note_unloaded_switch(Collab& collab, const HeldProject& held, const UnloadedSwitch& done,
                              std::uint64_t hellos) {
    TRY(write_json(unloaded_switch_file(held.folder()), done));
    (*collab.unloaded_switches.lock())[path_key(held.folder())] = hellos;
    return {};
}

void forget_unloaded_switch(Collab& collab, const HeldProject& held) {
    const auto& folder = held.folder();
    if (const auto removed = files::remove(unloaded_switch_file(folder)); !removed && !removed.error().missing()) {
        log_line("[collab] could not remove {}: {}", path_text(unloaded_switch_file(folder)), removed.error().message);
    }
    collab.unloaded_switches.lock()->erase(path_key(folder));
}

void note_set_in_live(Collab& collab) {
    const auto set = collab.live.set_path();
    auto copy = set ? find_project_for_set(*set) : std::nullopt;
    if (!copy || !files::exists(unloaded_switch_file(copy->folder))) return;

    collab.app.threads.spawn("a switched set in Live", [&collab, copy = *std::move(copy)] {
        const auto held = collab.project_lock(copy.state.project_id, copy.folder);
        if (!held) return;
        if (const auto settled = settle_switch_locked(collab, *held); !settled) {
            log_line("[collab] {}", settled.error());
        }
    });
}

Result<bool> settle_switch_locked(Collab& collab, const HeldProject& held) {
    const auto& folder = held.folder();
    const auto done = read_json<UnloadedSwitch>(unloaded_switch_file(folder));
    if (!done && done.error().kind == ReadError::Kind::Missing) return false;
    if (!done) return fail(done.error());

    const auto set = LocalCopy{folder, done->state}.set();
    // A merge into a new file takes the project away from the one that Live holds.
    const bool moved_on = !same_path(LocalCopy{folder, TRY(load_state(folder))}.set(), set);
    if (moved_on || has_loaded(collab, folder, set)) {
        forget_unloaded_switch(collab, held);
        return false;
    }
    const auto stamp = transfer::stamp_of(set);
    if (done->is_as_written(stamp)) return true;
    // Such as a merge of other people's work into the switched set: Live still holds the old one.
    if (stamp && collab.live.is_own_write(set)) {
        auto rewritten = *done;
        rewritten.note_written(*stamp);
        TRY(write_json(unloaded_switch_file(folder), rewritten));
        return true;
    }

    TRY(take_back(held, *done));
    forget_unloaded_switch(collab, held);
    return false;
}

}  // namespace vendarilo::collab::drafts
