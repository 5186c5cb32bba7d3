#include "tests/collab/support/musician.hpp"

#include <memory>

#include "base/json_file.hpp"
#include "collab/drafts/saves.hpp"
#include "collab/drafts/uploading.hpp"
#include "collab/start.hpp"
#include "collab/store/folder.hpp"
#include "collab/store/registry.hpp"
#include "host/front_live.hpp"

namespace vendarilo::test {
namespace {

void write_version(const standin::Project& project, const standin::Version& version, const Path& folder) {
    // The set is written twice, as the file to work on and as the base, so a fresh copy starts out
    // equal to its base.
    put_file(folder / version.set_name, project.set_of(version));
    put_file(collab::base_set_file(folder), project.set_of(version));
    must(write_json(collab::base_manifest_file(folder), version.manifest));
    for (const auto& file : must(from_json<collab::engine::Manifest>(version.manifest)).files) {
        put_file(folder / file.path, *project.blobs.at(file.sha256));
    }
}

}  // namespace

// Making the live member calls listen(), which uses the application, the link and the saved
// service reference, so these have to be declared before it in the class.
Musician::Musician(standin::Service& service, const std::string& project, const std::string& name)
    : service_(service),
      project_(project),
      email(name + "@example.com"),
      live({.home = home.path(), .port = listen()}) {
    for (const auto& [threads, clock] : live.waits()) {
        standstill.watch({&threads, {{"stand-in Live's clock", &clock, false}}});
    }
    standstill.watch([this]() -> std::optional<std::string> {
        if (!live.session().seated()) return std::nullopt;
        return "the stand-in Live's seat in the relay";
    });
    service.add_account(email, "dev_" + name);
    sign_in(email, "dev_" + name);
    put_live_in_front();
    // Live starts last, when the account exists and the application is signed in.
    must(live.start());
}

Musician::~Musician() {
    // A script that outlived the port would knock at whichever test gets that port next.
    live.disconnect();
    stop();
}

std::uint16_t Musician::listen() {
    app.config.service_origin = service_.origin();
    auto listener = collab::link_listener(collab, {});
    listener.changed = [this, handle = listener.changed](const auto& change) {
        if (!aside_) handle(change);
    };
    listener.script_state = [this, handle = listener.script_state](const auto& report) {
        if (!aside_) handle(report);
    };
    listener.saved = [this, handle = listener.saved](const auto& save) {
        // The first count goes up before the handling and the second after it, so they are equal
        // only when no save is in progress. Both also rise while the application stands aside, or
        // settle_saves() would wait in vain.
        ++saves_reported_;
        if (!aside_) handle(save);
        ++saves_handled_;
    };
    collab.live.listen(listener);
    return must(collab.live.port());
}

void Musician::put_live_in_front() {
    const auto now = desktop.state.lock();
    now->running = {{std::string(live_bundle_identifier), 4242}};
    now->front = now->running.front();
    now->on_key = [this](const KeyEvent& key) {
        // Only the press is passed on; with the release as well, one keystroke would reach Live
        // twice.
        if (key.down) live.press_key(key.key_code, key.modifiers);
    };
}

void Musician::receive_copy() {
    const auto project = service_.project(project_);
    const auto head = must(project.head());
    const auto role = project.members.at(email);
    const bool read_only = role == standin::Role::Listener;
    const auto copy = (read_only ? collab::read_only_root(app) : collab::projects_root(app)) / project.name;

    // The metadata folder comes first because the base files and the state go into it. The
    // registry entry follows the state, since an entry counts only while its folder holds the
    // project, and Live loads the set when all is in place.
    must(collab::make_meta(copy));
    write_version(project, head, copy);
    must(collab::save_state(copy, {.project_id = project.id,
                                   .project_name = project.name,
                                   .role = standin::role_name(role),
                                   .set_name = head.set_name,
                                   .base_version_id = head.id,
                                   .base_number = must(head.number),
                                   .read_only = read_only}));
    must(collab::register_project(app, {project.id, copy, read_only}));
    must(live.load(copy / head.set_name));
}

void Musician::list_earlier_project_here(const std::string& project_id) {
    auto entries = collab::load_registry(app);
    // The entry goes to the front and is written directly: registering would put it last and drop
    // the entry that already names this folder.
    entries.insert(entries.begin(), {project_id, folder(), false});
    must(write_json(collab::registry(app), entries));
}

void Musician::save(std::source_location where) {
    await_save([&] { return live.save(); }, where);
}

void Musician::load_and_save(const Path& set, const std::function<void(standin::ToySet&)>& change,
                             std::source_location where) {
    await_save([&] { return live.load_and_save(set, change); }, where);
}

void Musician::await_save(const std::function<Result<>()>& saving, std::source_location where) {
    // Read before saving, because the report may arrive before the call returns and would then be
    // missed.
    const int before = saves_reported_;
    must(saving(), where);
    if (!eventually([&] { return saves_reported_ > before; }, where)) abandon("the save was not reported", where);
    settle_saves(where);
}

void Musician::save(std::string_view track, std::string notes, std::source_location where) {
    live.edit_track(track, std::move(notes));
    save(where);
}

void Musician::settle_saves(std::source_location where) {
    const auto handled = [&] { return saves_handled_ == saves_reported_; };
    // Handling a save includes a quiet time on the test's clock, which is skipped until the counts
    // agree.
    if (!clock.skip_waits_until(collab::drafts::quiet_time, handled, where)) abandon("a save was never handled", where);
}

Result<> Musician::upload_drafts() {
    return run([this]() -> Result<> {
        TRY(collab::drafts::flush_locked(hold(), api()));
        return {};
    });
}

void Musician::stand_aside(std::source_location where) {
    // Set before the wait, so that no new report from Live gives the application work while it
    // comes to rest.
    aside_ = true;
    if (!eventually([&] { return stuck(standstill.look()); }, where))
        abandon("the application is still at work", where);
    app.threads.reap_finished();
}

void Musician::restart(std::source_location where) {
    live.disconnect();
    stop();
    // The link holds on to the application, so it goes before the application is started again. It
    // is made anew in the same place, which keeps references to the member usable.
    std::destroy_at(&collab);
    start_again();
    std::construct_at(&collab, app);
    aside_ = false;

    // The new listener may have another port, so the script has to learn it before it connects.
    live.script().set_port(listen());
    live.connect();
    if (!live.await_greeting()) abandon("Live did not connect again", where);
}

collab::HeldProject Musician::hold() { return must(collab.project_lock(project_, folder())); }

Path Musician::folder() { return must(collab::find(app, project_)).folder; }

collab::State Musician::state() { return must(collab::load_state(folder())); }

collab::drafts::Queue Musician::queue() { return collab::drafts::load_queue(folder()); }

Path Musician::set_path() { return folder() / state().set_name; }

standin::ToySet Musician::set() { return must(standin::ToySet::read(set_path())); }

collab::Api Musician::api() { return must(collab::Api::from_sign_in(app)); }

std::vector<std::string> Musician::errors() {
    std::vector<std::string> lines;
    for (const auto& error : page.received("collab://error")) {
        lines.push_back(must(text_of(member(error, "code"))) + ": " + must(text_of(member(error, "message"))));
    }
    return lines;
}

std::vector<std::string> Musician::steps() {
    std::vector<std::string> names;
    for (const auto& progress : page.received("collab://progress")) {
        auto step = must(text_of(member(progress, "step")));
        // Only repeats in a row are merged: upload, upload, download, upload gives upload,
        // download, upload.
        if (names.empty() || names.back() != step) names.push_back(std::move(step));
    }
    return names;
}

}  // namespace vendarilo::test
