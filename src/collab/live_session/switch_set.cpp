#include "collab/live_session/switch_set.hpp"

#include "base/files.hpp"
#include "base/json_file.hpp"
#include "base/log.hpp"
#include "collab/drafts/making.hpp"
#include "collab/flows/fetch.hpp"
#include "collab/flows/open.hpp"
#include "collab/flows/requests.hpp"
#include "collab/live_session/fingerprints.hpp"
#include "collab/live_session/start_rule.hpp"
#include "collab/store/carried.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/kept.hpp"
#include "collab/store/util.hpp"

namespace vendarilo::collab::live_session {
namespace {

/// Files as they were, by path; nothing for one that did not exist.
using Contents = std::map<Path, std::optional<std::string>>;

Result<Contents> remember(const std::vector<Path>& paths) {
    Contents contents;
    for (const auto& path : paths) {
        auto bytes = files::read(path);
        if (!bytes && !bytes.error().missing()) return could_not_read(path, bytes.error());
        contents[path] = bytes ? std::optional(std::move(*bytes)) : std::nullopt;
    }
    return contents;
}

void put_back(const Contents& contents) {
    for (const auto& [path, bytes] : contents) {
        if (!bytes) {
            std::ignore = files::remove(path);
        } else if (files::read(path).value_or("") != *bytes) {
            if (const auto written = write_atomic(path, *bytes); !written) log_line("[live] {}", written.error());
        }
    }
}

/// One switch, while the project's lock is held.
struct Switch {
    Collab& collab;
    const HeldProject& held;
    const LocalCopy& copy;
    const std::string& version_id;
    const api::VersionDetail& version;

    /// Names all that this switch keeps.
    std::string stamp = util::new_stamp(collab.app);

    /// The version's set, where it changes nothing yet.
    Path fetched = merges_dir(copy.folder) / "switch.als";

    Result<> fetch(const Api& api) const;
    Result<bool> set_differs() const;
    Result<> keep_old_sets(bool replaces_set) const;
    Result<> install_or_put_back(bool replaces_set) const;
    Result<> install(bool replaces_set) const;
    Result<> restart_drafts() const;
    Result<> load_in_live() const;
};

Result<> Switch::fetch(const Api& api) const {
    const auto& project_id = copy.state.project_id;
    const auto links = TRY(flows::download_links(api, project_id, version_id));
    TRY(flows::fetch_set(collab.app, links, fetched));
    return flows::fetch_files(collab.app, project_id, copy.folder, links.files, before_merge_dir(copy.folder) / stamp);
}

Result<bool> Switch::set_differs() const {
    if (!files::is_file(copy.set())) return true;
    const Json local = TRY(fingerprint_raw(collab, copy.set()));
    return !TRY(interchangeable(local, TRY(fingerprint_raw(collab, fetched))));
}

Result<> Switch::keep_old_sets(bool replaces_set) const {
    if (replaces_set && files::is_file(copy.set())) {
        TRY(copy_atomic(copy.set(), kept::copy_path(copy.folder, stamp)));
        kept::note(copy.folder, stamp, "version", copy.state.set_name);
    }
    const auto base = base_set_file(copy.folder);
    if (!files::is_file(base)) return {};
    return copy_atomic(base, before_merge_dir(copy.folder) / (stamp + ".base.als"));
}

/// No order of the writes is safe by itself, since a switch goes to older versions as well as newer ones: whenever the
/// set is older than its base, the next merge takes the work in between for deleted.
Result<> Switch::install_or_put_back(bool replaces_set) const {
    std::vector written{base_set_file(copy.folder), base_manifest_file(copy.folder), state_file(copy.folder)};
    if (replaces_set) written.push_back(copy.set());
    const auto before = TRY(remember(written));

    auto installed = install(replaces_set);
    if (!installed) put_back(before);
    return installed;
}

Result<> Switch::install(bool replaces_set) const {
    TRY(copy_atomic(fetched, base_set_file(copy.folder)));
    TRY(write_json(base_manifest_file(copy.folder), version.manifest));
    if (replaces_set) {
        TRY(copy_atomic(fetched, copy.set()));
        collab.live.note_own_write(copy.set());
    }

    auto state = copy.state;
    state.base_version_id = version_id;
    state.base_number = *version.number;
    state.forget_last_draft();
    TRY(save_state(copy.folder, state));
    TRY(mark_live_project(copy.folder));
    return state.listens_only() ? Result<>() : restart_drafts();
}

/// Queues the switched set as a draft of the version, so that later drafts descend from that and not from the set that
/// it replaced. Drafts that are still waiting keep their old descent.
Result<> Switch::restart_drafts() const {
    auto draft = TRY(drafts::pack_draft(collab, held, copy.folder, copy.set(), std::nullopt)).value();
    draft.parent_id = version_id;
    TRY(drafts::update_queue(held, copy.folder, [&](drafts::Queue& queue) {
        if (queue.items.empty() || queue.items.front().parent_id) return;
        queue.items.front().parent_id = copy.state.last_draft_id.value_or(copy.state.base_version_id);
    }));
    TRY(drafts::enqueue(held, copy.folder, draft));
    collab.worker.kick();
    return {};
}

Result<> Switch::load_in_live() const {
    const auto hellos_before = collab.live.hellos();
    TRY(flows::open_set(collab, copy.state.project_id, copy.set()));
    if (!collab.live.wait_for_load(copy.set(), hellos_before)) return fail(live_link::not_loaded_sentence(copy.set()));
    return {};
}

}  // namespace

Result<Path> switch_set(Collab& collab, const HeldProject& held, const Api& api, const Path& folder,
                        const std::string& version_id) {
    const LocalCopy copy{folder, TRY(load_state(folder))};
    const auto version = TRY(version_detail(api, copy.state.project_id, version_id));
    const Switch change{collab, held, copy, version_id, version};
    const ScopeExit tidy_up([&] { std::ignore = files::remove(change.fetched); });

    TRY(change.fetch(api));
    const bool replaces_set = TRY(change.set_differs());
    TRY(change.keep_old_sets(replaces_set));
    TRY(change.install_or_put_back(replaces_set));
    if (replaces_set) {
        carried::clear(folder);
        TRY(change.load_in_live());
    }
    return copy.set();
}

}  // namespace vendarilo::collab::live_session
