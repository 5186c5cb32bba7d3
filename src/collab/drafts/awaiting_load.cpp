#include "collab/drafts/awaiting_load.hpp"

#include <algorithm>
#include <array>

#include "base/atomic_file.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/held_set.hpp"
#include "collab/drafts/queue.hpp"
#include "collab/drafts/set_notes.hpp"
#include "collab/events/page_events.hpp"
#include "collab/kept/kept.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/paths.hpp"
#include "collab/store/stamps.hpp"

namespace vendarilo::collab::drafts {
namespace {

/// The copies that a switch or a merge keeps of the base and what belongs with it, each beside its original.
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
    if (!link_info(place)) return true;
    const auto digest = transfer::sha256_file(place);
    return digest && digest->sha256 == sha256;
}

bool is_as_written(const UnloadedSet& done, const std::optional<transfer::FileStamp>& set) {
    return set && set->size == done.set_size && transfer::modified_ns(*set) == done.set_modified_ns;
}

FileMark mark_of(transfer::FileStamp set) { return {.size = set.size, .modified_ns = transfer::modified_ns(set)}; }

void note_written(UnloadedSet& done, transfer::FileStamp set) {
    done.set_size = set.size;
    done.set_modified_ns = transfer::modified_ns(set);
}

/// The file as it is now is the written set.
Result<> rewrite_as_written(const Path& folder, UnloadedSet& done, transfer::FileStamp set) {
    note_written(done, set);
    done.undecided.reset();
    return write_unloaded_set(folder, done);
}

void put_back_all_set_aside(const Path& folder, const UnloadedSet& done) {
    for (const auto& aside : done.set_aside) put_back_set_aside(folder, aside);
}

/// The claim to the new base's work goes with its drafts, its base and the state.
Result<> take_back(const HeldProject& held, const UnloadedSet& done) {
    const auto& folder = held.folder();
    // Drafts sort by the time of their making, and from the first write's on they descend from the new base.
    TRY(update_queue(held, [&](Queue& queue) {
        std::erase_if(queue.items, [&](const Item& item) { return done.draft && item.packed >= *done.draft; });
    }));
    for (const auto& [original, ending] : kept_base(folder)) {
        const auto kept = kept_under(folder, done.stamp, ending);
        if (is_file(kept)) {
            TRY(copy_atomic(kept, original));
        } else if (original == carried::file(folder)) {
            // There was none, and the set from before holds no data that a share would have to carry.
            carried::clear(folder);
        }
    }
    TRY(held.save_state(done.state));
    put_back_all_set_aside(folder, done);
    for (const auto& merge : done.merges) {
        const auto record = at(folder, merge);
        std::ignore = move_lasting(record, with_ending(record, undone_ending), record.parent_path());
    }
    return {};
}

/// Live tells of a load by a hello that names the set, after the first hello of its connection, which tells only what
/// it has open. Such a hello may still be about a load from before the write, or be said again without a load: it ends
/// a wait, and weighs only where Live's next save tells neither set. The link answers the hello before it passes it on,
/// so whoever looks first, the link's own thread or a caller that settles the record, notes the load.
std::optional<AwaitedLoad> note_load_if_seen(Collab& collab, const Path& folder, const UnloadedSet& done) {
    const auto heard = collab.live.heard();
    const auto set = at(folder, done.set);
    const bool named = collab.live.has_open(set);
    const bool as_written = is_as_written(done, transfer::file_stamp(set)) || collab.live.is_own_write(set);
    const auto known = collab.AWAITED_LOADS.lock();
    const auto awaited = known->find(path_key(folder));
    if (awaited == known->end()) return std::nullopt;
    auto& seen = awaited->second;
    // As after a restart, the script may have connected again while Live still holds the set from before.
    if (heard.connections > seen.asked_at.connections) {
        known->erase(awaited);
        return std::nullopt;
    }
    if (named && as_written && heard.loads() > seen.asked_at.loads()) seen.loaded = true;
    return seen;
}

/// Neither base can claim the save of the record's set, so it waits among the set's copies for the user, and no draft
/// is made of it.
Result<> keep_undecided(Collab& collab, const HeldProject& held, UnloadedSet done, transfer::FileStamp set_stamp) {
    const auto& folder = held.folder();
    const auto set = held.file(done.set).path();
    const auto id = new_stamp(collab.app);
    TRY(copy_atomic(set, kept::copy_path(folder, id)));
    kept::note(folder, id, done.merges.empty() ? "version" : "merge", done.state.set_name);
    done.undecided = mark_of(set_stamp);
    TRY(write_unloaded_set(folder, done));
    events::emit_error(collab.app, held.project_id(), "draft_failed",
                       fmt::format("Vendarilo cannot tell which version this save of {} builds on, so it is kept among "
                                   "the set's copies and not shared. Open {} in Live to continue.",
                                   path_text(set.stem()), path_text(set.stem())));
    return {};
}

/// A switch that ended before its state named the version goes on to name it. Drafts that were waiting keep their
/// descent from the base before.
Result<> finish_switch(const HeldProject& held, UnloadedSet& done) {
    const auto& folder = held.folder();
    auto state = *TRY(held.state());
    if (state.base_version_id == done.switching->from) {
        TRY(update_queue(held, [&](Queue& queue) {
            if (queue.items.empty() || queue.items.front().parent_id) return;
            queue.items.front().parent_id = state.last_draft_id.value_or(state.base_version_id);
        }));
        state.base_version_id = done.switching->to;
        state.base_number = done.switching->number;
        state.forget_last_draft();
        TRY(held.save_state(state));
    }
    done.switching.reset();
    return write_unloaded_set(folder, done);
}

/// For a run that finds the record with Live holding the set from before: the run that asked Live to load the written
/// one may have ended first.
void ask_again(Collab& collab, const HeldFile& held_set) {
    const auto& held = held_set.held();
    const auto& set = held_set.path();
    (*collab.AWAITED_LOADS.lock())[path_key(held.folder())] = {.asked_at = collab.live.heard()};
    collab.live.note_own_write(set);
    if (const auto opened = live_link::open_in_live(collab.live, held.project_id(), set); !opened) {
        log_line("[collab] {}", opened.error());
    }
}

/// A switch that ended during its downloads, before its record of the unloaded set listed what they set aside, left
/// the state on its base from before: what they set aside goes back. Past that, the files are the version's.
Result<> put_back_unfinished_downloads(const HeldProject& held) {
    const auto& folder = held.folder();
    const auto downloads = TRY(read_switch_downloads(folder));
    if (!downloads) return {};
    const auto done = TRY(read_unloaded_set(folder));
    const bool listed = done && std::ranges::any_of(done->set_aside, [&](const SetAside& aside) {
                            return aside.stamp == downloads->set_aside.stamp;
                        });
    if (!listed && TRY(held.state())->base_version_id == downloads->from) {
        put_back_set_aside(folder, downloads->set_aside);
    }
    remove_switch_downloads(folder);
    return {};
}

}  // namespace

Result<> keep_base_before_switch(const Path& folder, const std::string& stamp) {
    for (const auto& [original, ending] : kept_base(folder)) {
        if (is_file(original)) TRY(copy_atomic(original, kept_under(folder, stamp, ending)));
    }
    return {};
}

void put_back_set_aside(const Path& folder, const SetAside& aside) {
    const auto aside_folder = before_merge_dir(folder) / aside.stamp;
    for (const auto& [path, sha256] : aside.files) {
        const auto kept = at(aside_folder, path);
        const auto place = at(folder, path);
        if (!is_file(kept) || !holds_only(place, sha256)) continue;
        if (const auto back = transfer::keep_aside(kept, place); !back) {
            log_line("[collab] could not put {} back: {}", path_text(place), back.error());
        }
    }
}

Result<> note_unloaded_set(Collab& collab, const HeldProject& held, UnloadedSet done,
                           std::optional<transfer::FileStamp> written, live_link::Heard asked_at) {
    const auto& folder = held.folder();
    if (auto earlier = TRY(read_unloaded_set(folder))) {
        // Live still holds the set from before that write.
        earlier->set = std::move(done.set);
        earlier->written = std::move(done.written);
        earlier->switching = std::move(done.switching);
        earlier->undecided.reset();
        earlier->load_seen = false;
        earlier->set_aside.insert(earlier->set_aside.end(), done.set_aside.begin(), done.set_aside.end());
        earlier->merges.insert(earlier->merges.end(), done.merges.begin(), done.merges.end());
        done = std::move(*earlier);
    }
    // No file is dated to the start of the epoch, and neither is one that is yet to be written.
    note_written(done, written.value_or(transfer::FileStamp{}));
    TRY(write_unloaded_set(folder, done));
    (*collab.AWAITED_LOADS.lock())[path_key(folder)] = {.asked_at = asked_at};
    return {};
}

Result<> note_switch_done(const HeldProject& held, transfer::FileStamp written,
                          const std::optional<std::string>& draft) {
    auto done = TRY(read_unloaded_set(held.folder()));
    if (!done) return {};
    note_written(*done, written);
    if (!done->draft) done->draft = draft;
    done->switching.reset();
    return write_unloaded_set(held.folder(), *done);
}

void forget_unloaded_set(Collab& collab, const HeldProject& held) {
    // A record that stays is settled again, by what this run has seen.
    if (remove_unloaded_set(held.folder())) collab.AWAITED_LOADS.lock()->erase(path_key(held.folder()));
}

void note_set_in_live(Collab& collab) {
    const auto reported = collab.live.set_path();
    auto copy = reported ? find_project_for_set(*reported) : std::nullopt;
    if (!copy) return;
    const auto done = read_unloaded_set(copy->folder);
    if (done && !*done) return;
    if (done) note_load_if_seen(collab, copy->folder, **done);

    collab.app.threads.spawn("a set in Live", [&collab, copy = *std::move(copy)] {
        const auto held = collab.project_lock(copy.state.project_id, copy.folder);
        if (!held) return;
        if (const auto settled = settle_unloaded_set_locked(collab, *held); !settled) {
            log_line("[collab] {}", settled.error());
        }
    });
}

Result<WrittenSet> settle_unloaded_set_locked(Collab& collab, const HeldProject& held) {
    const auto& folder = held.folder();
    TRY(put_back_unfinished_downloads(held));
    auto done = TRY(read_unloaded_set(folder));
    if (!done) return WrittenSet::Settled;
    if (done->switching) TRY(finish_switch(held, *done));

    const auto set = at(folder, done->set);
    const auto earlier_set = LocalCopy{folder, done->state}.set();
    // Such as an undo: the copy no longer claims the work of the written set.
    const bool moved_on = !same_path(TRY(held.state()).set().path(), set);
    // A new file that Live has open is one that it has loaded.
    const bool new_file_open = !same_path(set, earlier_set) && collab.live.has_open(set);
    if (moved_on || new_file_open) {
        forget_unloaded_set(collab, held);
        return WrittenSet::Settled;
    }
    // A hello names only a path, and may be about a load from before the write: Live's next save tells for sure.
    const auto awaited = note_load_if_seen(collab, folder, *done);
    if (awaited && awaited->loaded && !done->load_seen) {
        done->load_seen = true;
        TRY(write_unloaded_set(folder, *done));
    }
    const auto unloaded = [&] {
        if (done->load_seen) return WrittenSet::Loaded;
        if (!awaited && collab.live.has_open(earlier_set)) ask_again(collab, held.file(done->set));
        return WrittenSet::Unloaded;
    };

    const auto set_stamp = transfer::file_stamp(set);
    if (is_as_written(*done, set_stamp)) return unloaded();
    // Such as an undo of a merge into the set: Live still holds the one from before.
    if (set_stamp && collab.live.is_own_write(set)) {
        done->written = TRY(marks_of(collab, set));
        done->load_seen = false;
        TRY(rewrite_as_written(folder, *done, *set_stamp));
        return WrittenSet::Unloaded;
    }
    if (set_stamp && done->undecided == mark_of(*set_stamp)) return WrittenSet::Undecided;
    if (!set_stamp) {
        TRY(take_back(held, *done));
        forget_unloaded_set(collab, held);
        return WrittenSet::TakenBack;
    }

    auto saved = TRY(marks_of(collab, set));
    // Whoever wrote it last, the file is the written set, which tells nothing of the set that Live holds.
    if (done->written && saved.fp && saved.fp == done->written->fp) {
        TRY(rewrite_as_written(folder, *done, *set_stamp));
        return unloaded();
    }
    // The ids as Live reported them with this very save, or failing that as the file holds them.
    if (auto reported = reported_ids(folder, *set_stamp)) saved.uids = std::move(*reported);
    auto held_set =
        done->written && done->earlier ? which_set_saved(*done->written, *done->earlier, saved) : HeldSet::Unknown;
    // Only where the save tells neither set does the load that Live reported count, and never against what it tells.
    if (held_set == HeldSet::Unknown && done->load_seen) held_set = HeldSet::Written;
    switch (held_set) {
        case HeldSet::Written: forget_unloaded_set(collab, held); return WrittenSet::Settled;
        case HeldSet::Earlier:
            TRY(take_back(held, *done));
            forget_unloaded_set(collab, held);
            return WrittenSet::TakenBack;
        case HeldSet::Unknown:
            TRY(keep_undecided(collab, held, *std::move(done), *set_stamp));
            return WrittenSet::Undecided;
    }
    return WrittenSet::Undecided;
}

}  // namespace vendarilo::collab::drafts
