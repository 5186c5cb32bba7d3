#include "collab/live_session/switch_set.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "collab/carried/carried.hpp"
#include "collab/drafts/awaiting_load.hpp"
#include "collab/drafts/held_set.hpp"
#include "collab/drafts/making.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/place_set.hpp"
#include "collab/flows/requests.hpp"
#include "collab/kept/kept.hpp"
#include "collab/live_session/file_backup.hpp"
#include "collab/live_session/fingerprints.hpp"
#include "collab/live_session/start_rule.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/stamps.hpp"
#include "collab/store/unloaded_set.hpp"

namespace vendarilo::collab::live_session {
namespace {

constexpr std::string_view saved_meanwhile_sentence =
    "Your set was saved while Vendarilo was switching it. Join again.";

/// One switch, while the project's lock is held.
struct Switch {
    Collab& collab;
    const HeldProject& held;
    const LocalCopy& copy;
    const std::string& version_id;
    const api::VersionDetail& version;

    /// Names all that this switch keeps.
    std::string stamp = new_stamp(collab.app);

    /// The version's set, where it changes nothing yet.
    Path fetched = merges_dir(copy.folder) / "switch.als";

    /// The set's file as this switch last saw it or left it.
    std::optional<transfer::FileStamp> known_set;

    /// What it takes to go back, for as long as Live has not loaded the switched set.
    UnloadedSet done{.stamp = stamp, .state = copy.state, .set = copy.state.set_name, .set_aside = {{.stamp = stamp}}};

    /// Live's count of hellos before it was asked to load the switched set.
    std::uint64_t hellos_before = 0;

    /// Once set, a failure leaves the switch as it is: done, or on record until Live has loaded the set.
    bool stands = false;

    /// The set file is the version's.
    bool replaced = false;

    /// What a failure puts back besides the set.
    std::optional<FileBackup> old_records;

    Result<> run(const Api& api);
    void put_back() const;

    Result<> fetch(const Api& api);
    Result<bool> set_differs();
    Result<> keep_old_sets(bool replaces_set) const;
    Result<> install(bool replaces_set);
    Result<> replace_set();
    Result<drafts::Item> pack_switched_set() const;
    Result<> restart_drafts(const drafts::Item& draft);
    Result<> await_load();
    Result<> load_in_live() const;

    Result<bool> replace_unless_saved(const Path& from) const {
        return flows::replace_unless_saved(collab.app, copy, from, *known_set, "version");
    }

    /// Live does not wait for the project's lock, and holds the old set until it has loaded the new one.
    bool saved_meanwhile() const { return transfer::file_stamp(copy.set()) != known_set; }
};

/// No order of the writes is safe by itself, since a switch goes to older versions as well as newer ones: whenever the
/// set is older than its base, the next merge takes the work in between for deleted. So a failure at any step puts
/// everything back, from the first file that the downloads set aside on.
Result<> Switch::run(const Api& api) {
    const ScopeExit undo([&] {
        if (!stands) put_back();
    });
    TRY(fetch(api));
    known_set = transfer::file_stamp(copy.set());
    const bool replaces_set = TRY(set_differs());
    TRY(keep_old_sets(replaces_set));
    const auto& folder = copy.folder;
    old_records = TRY(FileBackup::take({base_set_file(folder), base_manifest_file(folder), state_file(folder),
                                        drafts::queue_file(folder), carried::file(folder)}));

    TRY(install(replaces_set));
    if (!replaces_set) {
        stands = true;
        return {};
    }
    return await_load();
}

void Switch::put_back() const {
    // Only while the set is still the version's, which replaced the kept copy. A set that Live saved meanwhile stays.
    if (const auto kept = kept::copy_path(copy.folder, stamp); replaced && is_file(kept)) {
        if (const auto back = replace_unless_saved(kept); !back) log_line("[live] {}", back.error());
    } else if (replaced && !saved_meanwhile()) {
        // There was no set file before.
        std::ignore = remove_item(copy.set());
    }
    if (old_records) old_records->put_back();
    for (const auto& aside : done.set_aside) drafts::put_back_set_aside(copy.folder, aside);
    remove_switch_downloads(copy.folder);
    drafts::forget_unloaded_set(collab, held);
}

Result<> Switch::fetch(const Api& api) {
    const auto& project_id = copy.state.project_id;
    const auto links = TRY(flows::download_links(api, project_id, version_id));
    TRY(flows::fetch_set(collab.app, links, fetched));

    // A kill from here on must not leave the user's files out of the folder with nothing to say where they are.
    SwitchDownloads downloads{.from = copy.state.base_version_id, .set_aside = {.stamp = stamp}};
    for (const auto& file : links.files) downloads.set_aside.files.emplace(file.path, file.sha256);
    TRY(write_switch_downloads(copy.folder, downloads));

    const auto aside_folder = before_merge_dir(copy.folder) / stamp;
    auto fetched_files = flows::fetch_files(collab.app, project_id, copy.folder, links.files, aside_folder);
    for (const auto& file : links.files) {
        if (is_file(at(aside_folder, file.path))) done.set_aside.front().files.emplace(file.path, file.sha256);
    }
    return fetched_files;
}

Result<bool> Switch::set_differs() {
    const Json theirs = TRY(fingerprint_raw(collab, fetched));
    done.written = drafts::marks_in(theirs);
    if (!is_file(copy.set())) return true;
    const Json local = TRY(fingerprint_raw(collab, copy.set()));
    done.earlier = drafts::marks_in(local);
    return !TRY(interchangeable(local, theirs));
}

Result<> Switch::keep_old_sets(bool replaces_set) const {
    if (replaces_set && is_file(copy.set())) {
        TRY(copy_atomic(copy.set(), kept::copy_path(copy.folder, stamp)));
        kept::note(copy.folder, stamp, "version", copy.state.set_name);
    }
    return drafts::keep_base_before_switch(copy.folder, stamp);
}

Result<> Switch::install(bool replaces_set) {
    // On disk before the first of the version's files, since Live may save the old set over it at any time after, and
    // the application may end before the state names the version.
    if (replaces_set) {
        done.switching = {.from = copy.state.base_version_id, .to = version_id, .number = *version.number};
        const auto heard = collab.live.heard();
        hellos_before = heard.hellos;
        TRY(drafts::note_unloaded_set(collab, held, done, std::nullopt, heard));
    }
    TRY(copy_atomic(fetched, base_set_file(copy.folder)));
    TRY(write_json(base_manifest_file(copy.folder), version.manifest));
    if (replaces_set) TRY(replace_set());
    std::optional<drafts::Item> draft;
    if (!copy.state.listens_only()) draft = TRY(pack_switched_set());

    auto state = copy.state;
    state.base_version_id = version_id;
    state.base_number = *version.number;
    state.forget_last_draft();
    TRY(held.save_state(state));
    remove_switch_downloads(copy.folder);
    if (replaces_set)
        TRY(drafts::note_switch_done(held, *known_set, draft ? std::optional(draft->packed) : std::nullopt));
    TRY(mark_live_project(copy.folder));
    if (draft) TRY(restart_drafts(*draft));
    return {};
}

Result<> Switch::replace_set() {
    // The kept copy would lack that save.
    if (saved_meanwhile()) return fail(saved_meanwhile_sentence);
    if (!known_set) {
        TRY(copy_atomic(fetched, copy.set()));
    } else if (!TRY(replace_unless_saved(fetched))) {
        return fail(saved_meanwhile_sentence);
    }
    replaced = true;
    known_set = transfer::file_stamp(copy.set());
    collab.live.note_own_write(copy.set());
    carried::clear(copy.folder);
    return {};
}

Result<drafts::Item> Switch::pack_switched_set() const {
    auto draft = TRY(drafts::pack_draft(collab, held.file(copy.state.set_name), std::nullopt)).value();
    draft.parent_id = version_id;
    return draft;
}

/// Queues the switched set as a draft of the version, so that later drafts descend from that and not from the set that
/// it replaced. Drafts that are still waiting keep their old descent.
Result<> Switch::restart_drafts(const drafts::Item& draft) {
    TRY(drafts::update_queue(held, [&](drafts::Queue& queue) {
        if (queue.items.empty() || queue.items.front().parent_id) return;
        queue.items.front().parent_id = copy.state.last_draft_id.value_or(copy.state.base_version_id);
    }));
    TRY(drafts::enqueue(held, draft));
    collab.worker.kick();
    return {};
}

/// Whether Live holds the switched set is for the record to tell, as at any other time: by what the file holds, and
/// not by which of Live's messages came first.
Result<> Switch::await_load() {
    const auto loaded = load_in_live();
    const auto written = drafts::settle_unloaded_set_locked(collab, held);
    // From here on, the record puts back whatever is to go back.
    stands = true;
    if (!written) return fail(written.error());
    switch (*written) {
        case drafts::WrittenSet::Settled:
        case drafts::WrittenSet::Loaded: return {};
        case drafts::WrittenSet::Unloaded:
            if (!loaded) return loaded;
            return fail(live_link::not_loaded_sentence(copy.set()));
        case drafts::WrittenSet::TakenBack:
        case drafts::WrittenSet::Undecided: return fail(saved_meanwhile_sentence);
    }
    return {};
}

Result<> Switch::load_in_live() const {
    TRY(flows::open_set(collab, copy.state.project_id, copy.set()));
    if (!collab.live.wait_for_load(copy.set(), hellos_before)) return fail(live_link::not_loaded_sentence(copy.set()));
    return {};
}

}  // namespace

Result<Path> switch_set(Collab& collab, const HeldProject& held, const Api& api, const std::string& version_id) {
    const auto copy = TRY(held.state()).copy();
    const auto version = TRY(version_detail(api, copy.state.project_id, version_id));
    Switch change{collab, held, copy, version_id, version};
    const ScopeExit tidy_up([&] { std::ignore = remove_item(change.fetched); });

    TRY(change.run(api));
    return copy.set();
}

}  // namespace vendarilo::collab::live_session
